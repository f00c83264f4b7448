// One start-up, measured from outside. "main" builds and shows the main window; "floor" shows a
// window holding the same widgets (the same Qt classes, places, texts, and the program's fonts and
// style) as plain Qt widgets, with the same pictures loaded as a plain Qt program loads them (the
// banner JPEG into its label, the five icon PNGs into a QIcon), without any of Vantrel's own
// building or drawing. Both stop the clock at the end of their first paint: the probe writes the
// steady-clock time of that moment (8 bytes, nanoseconds) to the descriptor given after the mode,
// then quits; its exit is not counted. "describe FILE" writes the main window's widgets for the
// floor, which reads them with "floor FILE".

#include "first_paint.h"
#include "look.h"
#include "main_window.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDataStream>
#include <QFile>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {
struct Silent final : vantrel::MessageSink {
    void show(const vantrel::Message&) override {}
};

// The Qt classes the floor rebuilds, most derived first; a widget of a class of Vantrel's own is
// rebuilt as the first of these it derives from.
struct Kind {
    const char* name;
    std::function<QWidget*(QWidget*)> make;
};
const std::vector<Kind>& kinds() {
    static const std::vector<Kind> k = {
        {"QRadioButton", [](QWidget* p) { return new QRadioButton(p); }},
        {"QCheckBox", [](QWidget* p) { return new QCheckBox(p); }},
        {"QPushButton", [](QWidget* p) { return new QPushButton(p); }},
        {"QLineEdit", [](QWidget* p) { return new QLineEdit(p); }},
        {"QPlainTextEdit", [](QWidget* p) { return new QPlainTextEdit(p); }},
        {"QComboBox", [](QWidget* p) { return new QComboBox(p); }},
        {"QGroupBox", [](QWidget* p) { return new QGroupBox(p); }},
        {"QLabel", [](QWidget* p) { return new QLabel(p); }},
        {"QWidget", [](QWidget* p) { return new QWidget(p); }},
    };
    return k;
}
int kindOf(const QWidget* w) {
    for (const QMetaObject* m = w->metaObject(); m; m = m->superClass())
        for (std::size_t i = 0; i < kinds().size(); ++i)
            if (qstrcmp(m->className(), kinds()[i].name) == 0) return static_cast<int>(i);
    return -1;
}
QString textOf(const QWidget* w) {
    if (auto* b = qobject_cast<const QAbstractButton*>(w)) return b->text();
    if (auto* l = qobject_cast<const QLabel*>(w)) return l->text();
    if (auto* e = qobject_cast<const QLineEdit*>(w)) return e->text();
    if (auto* g = qobject_cast<const QGroupBox*>(w)) return g->title();
    if (auto* t = qobject_cast<const QPlainTextEdit*>(w)) return t->toPlainText();
    return {};
}
void setText(QWidget* w, const QString& s) {
    if (auto* b = qobject_cast<QAbstractButton*>(w)) b->setText(s);
    if (auto* l = qobject_cast<QLabel*>(w)) l->setText(s);
    if (auto* e = qobject_cast<QLineEdit*>(w)) e->setText(s);
    if (auto* g = qobject_cast<QGroupBox*>(w)) g->setTitle(s);
    if (auto* t = qobject_cast<QPlainTextEdit*>(w)) t->setPlainText(s);
}

// The widgets the window's own code made (Qt's inner ones are named qt_...), parents first.
void describe(const QWidget& window, const QString& file) {
    QFile f(file);
    if (!f.open(QIODevice::WriteOnly)) std::exit(2);
    QDataStream out(&f);
    out << window.size();
    QList<const QWidget*> kept = {&window};
    const std::function<void(const QWidget*)> walk = [&](const QWidget* parent) {
        for (const QObject* o : parent->children()) {
            const auto* w = qobject_cast<const QWidget*>(o);
            if (!w || w->isWindow()) continue;
            if (!w->objectName().startsWith(QLatin1String("qt_")) && kindOf(w) >= 0) {
                const auto* label = qobject_cast<const QLabel*>(w);
                const bool picture = label && !label->pixmap().isNull();
                out << qint32(kept.indexOf(parent)) << qint32(kindOf(w)) << w->geometry() << textOf(w)
                    << w->isVisibleTo(&window) << w->isEnabled() << picture;
                kept.append(w);
                walk(w);
            }
        }
    };
    walk(&window);
}

std::unique_ptr<QWidget> floorFrom(const QString& file) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) std::exit(2);
    QDataStream in(&f);
    auto window = std::make_unique<QWidget>();
    QSize size;
    in >> size;
    window->setFixedSize(size);
    // The pictures as a plain Qt program has them: the committed files, decoded when first drawn.
    QIcon icon;
    for (int side : {16, 32, 48, 64, 128})
        icon.addFile(QStringLiteral(":/icon-%1.png").arg(side));
    window->setWindowIcon(icon);
    std::vector<QWidget*> made = {window.get()};
    while (!in.atEnd()) {
        qint32 parent, kind;
        QRect geometry;
        QString text;
        bool visible, enabled, picture;
        in >> parent >> kind >> geometry >> text >> visible >> enabled >> picture;
        QWidget* w = kinds()[static_cast<std::size_t>(kind)].make(made[static_cast<std::size_t>(parent)]);
        w->setGeometry(geometry);
        setText(w, text);
        if (picture) static_cast<QLabel*>(w)->setPixmap(QPixmap(QStringLiteral(":/banner.jpg")));
        w->setVisible(visible);
        w->setEnabled(enabled);
        made.push_back(w);
    }
    return window;
}
} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    const std::string mode = argc > 1 ? argv[1] : "main";
    vantrel::ui::applyLook(app);
    Silent silent;
    vantrel::RealFileSystem files;
    if (mode == "describe") {
        const vantrel::ui::MainWindow w(
            vantrel::ui::Services{silent, files, std::filesystem::temp_directory_path()});
        describe(w, QString::fromLocal8Bit(argc > 2 ? argv[2] : "widgets.bin"));
        return 0;
    }
    const bool floor = mode == "floor";
    const int fdAt = floor ? 3 : 2;
    const int fd = vantrel::bench::fdArgument(argc, argv, fdAt);
    std::unique_ptr<QWidget> window;
    if (floor)
        window = floorFrom(QString::fromLocal8Bit(argv[2]));
    else
        window = std::make_unique<vantrel::ui::MainWindow>(
            vantrel::ui::Services{silent, files, std::filesystem::temp_directory_path()});
    vantrel::bench::AfterFirstPaint probe([](QObject*) { return true; },
                                          [fd] {
                                              CALLGRIND_STOP_INSTRUMENTATION;
                                              vantrel::bench::report(fd, vantrel::bench::nowNs());
                                              QCoreApplication::quit();
                                          });
    window->installEventFilter(&probe);
    window->show();
    return app.exec();
}
