// One start-up, measured from outside: "main" builds and shows the main window, "floor" a window of
// the same size with as many plain widgets, "floor-text" the same with one line of text in the
// program's font (so it pays for the font database as any window with text does); all quit at
// their first paint.

#include "look.h"
#include "main_window.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QTimer>

#include <cstring>
#include <filesystem>
#include <string>

namespace {
struct Silent final : vantrel::MessageSink {
    void show(const vantrel::Message&) override {}
};

class QuitAtFirstPaint final : public QObject {
protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        return false;
    }
};
} // namespace

// The main window's widget count, kept equal to the floor's by the benchmark's check.
constexpr int kMainWindowWidgets = 161;

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    const std::string mode = argc > 1 ? argv[1] : "main";
    const bool floor = mode.starts_with("floor");
    QuitAtFirstPaint probe;
    Silent silent;
    vantrel::RealFileSystem files;
    std::unique_ptr<QWidget> window;
    if (floor) {
        window = std::make_unique<QWidget>();
        window->setFixedSize(489, 584);
        for (int i = 0; i < kMainWindowWidgets; ++i)
            (new QWidget(window.get()))->setGeometry((i * 7) % 460, (i * 13) % 560, 25, 17);
        if (mode == "floor-text") {
            vantrel::ui::applyLook(app);
            (new QLabel(QStringLiteral("Vantrel"), window.get()))->move(8, 8);
        }
    } else {
        vantrel::ui::applyLook(app);
        window = std::make_unique<vantrel::ui::MainWindow>(
            vantrel::ui::Services{silent, files, std::filesystem::temp_directory_path()});
    }
    window->installEventFilter(&probe);
    window->show();
    const int rc = app.exec();
    if (argc > 2 && std::strcmp(argv[2], "count") == 0)
        return static_cast<int>(window->findChildren<QWidget*>().size());
    return rc;
}
