// Vantrel: builds a bot for Jedi Knight II and writes the files the game reads.

#include "look.h"
#include "main_window.h"
#include "message_box.h"
#include "vantrel_settings.h"

#include <QApplication>

// Nothing is kept between runs, so an exception here has nothing to lose: it ends the program with
// its message.
int main(int argc, char* argv[]) { // NOLINT(bugprone-exception-escape)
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
