// Draws the three windows as a user sees them on the typical road (Kyle on the Dark side, Grip at
// its third level, a blue saber, one attachment) into main-window.png, other-options.png and
// about.png in the folder given. Run it under an X server: scripts/screenshots.sh does.

#include "about_window.h"
#include "file_system.h"
#include "look.h"
#include "main_window.h"
#include "other_options_window.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <filesystem>

namespace {

class NoMessages final : public vantrel::MessageSink {
public:
    void show(const vantrel::Message& m) override { std::fprintf(stderr, "message: %s\n", m.text.c_str()); }
};

QWidget* control(const QWidget* window, const char* name) {
    QWidget* w = window->findChild<QWidget*>(QString::fromLatin1(name));
    if (!w) qFatal("no control %s", name);
    return w;
}

void click(const QWidget* window, const char* name) {
    QWidget* w = control(window, name);
    QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
}

bool save(QWidget* window, const QDir& folder, const char* file) {
    if (!QTest::qWaitForWindowExposed(window)) return false;
    QTest::qWait(200); // let the first paint settle
    const QString path = folder.filePath(QString::fromLatin1(file));
    if (!window->grab().save(path)) return false;
    std::printf("%s\n", qPrintable(path));
    return true;
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    vantrel::ui::applyLook(app);
    const QDir folder(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("."));
    if (!folder.exists()) qFatal("no folder %s", qPrintable(folder.path()));

    NoMessages messages;
    vantrel::RealFileSystem files;
    QTemporaryDir root;
    vantrel::ui::MainWindow main({messages, files, std::filesystem::path(root.path().toStdString())});
    main.show();
    if (!QTest::qWaitForWindowExposed(&main)) qFatal("the main window did not show");

    click(&main, "Text1");
    QTest::keyClicks(control(&main, "Text1"), QStringLiteral("Kyle"));
    click(&main, "side2");
    click(&main, "Option29");

    click(&main, "Command17");
    QWidget* form2 = main.otherOptions();
    auto* colours = static_cast<QComboBox*>(control(form2, "Combo2"));
    while (colours->currentText() != QLatin1String("Blue"))
        QTest::keyClick(colours, Qt::Key_Down);
    click(form2, "Text11");
    QTest::keyClicks(control(form2, "Text11"), QStringLiteral("Jan"));
    click(form2, "Command3");

    click(&main, "Command19");
    QWidget* form3 = main.about();

    const bool ok = save(&main, folder, "main-window.png") && save(form2, folder, "other-options.png") &&
                    save(form3, folder, "about.png");
    return ok ? 0 : 1;
}
