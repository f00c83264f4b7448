// Vantrel: builds a bot for Jedi Knight II and writes the files the game reads.

#include "look.h"
#include "main_window.h"
#include "message_box.h"
#include "vantrel_settings.h"

#include <QApplication>

namespace {
// Some desktops name a platform for every program (QT_QPA_PLATFORM=wayland); one this build lacks
// would end the start with an error. Qt tries a list in order: the native platform comes last.
void fallBackToNativePlatform() {
#ifdef Q_OS_WIN
    constexpr char native[] = ";windows";
#else
    constexpr char native[] = ";xcb";
#endif
    const QByteArray asked = qgetenv("QT_QPA_PLATFORM");
    if (!asked.isEmpty()) qputenv("QT_QPA_PLATFORM", asked + native);
}
} // namespace

// Nothing is kept between runs, so an exception here has nothing to lose: it ends the program with
// its message.
int main(int argc, char* argv[]) { // NOLINT(bugprone-exception-escape)
    fallBackToNativePlatform();
    QApplication app(argc, argv);
    // Desktops match the windows to the menu entry (and its icon) by this name.
    QGuiApplication::setDesktopFileName(QString::fromUtf8(vantrel::settings::kDesktopFileName.data(),
                                                          vantrel::settings::kDesktopFileName.size()));
    vantrel::ui::applyLook(app);
    vantrel::ui::MessageBoxes messages;
    vantrel::RealFileSystem files;
    // Bot folders go beside the program.
    const auto root = std::filesystem::path(QCoreApplication::applicationDirPath().toStdU16String());
    vantrel::ui::MainWindow window({messages, files, root});
    window.show();
    return app.exec();
}
