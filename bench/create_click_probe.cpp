// Two clicks on "Create bot!" in a fresh process, each timed from the click to the end of the
// first paint of the message box it brings; the box is then closed as its OK button would close it.
// "main ROOT FD": the main window, the bot named Kyle as a user names it (a click into the name box,
// then the name), the program's own message boxes, the bot folder in ROOT. "floor ROOT FD": a plain
// Qt program with the program's fonts and style: a button that writes the same two files (each to a
// working name, synced, renamed over the final one, its folder synced) and shows the same box
// (QMessageBox with the same icon, title and text). Both write the two durations (8 bytes of
// nanoseconds each) to FD and quit.

#include "create_command.h"
#include "first_paint.h"
#include "look.h"
#include "main_window.h"
#include "message_box.h"
#include "vantrel_settings.h"

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

namespace fs = std::filesystem;
using namespace vantrel;

namespace {

// The bot of the main window's defaults, named Kyle.
struct DefaultBot final : BotSource {
    BotDefinition d = BotDefinition::defaults("Kyle");
    std::string botName() override { return d.botName; }
    BotDefinition& definition() override { return d; }
};
struct Recorder final : MessageSink {
    Message last;
    void show(const Message& m) override { last = m; }
};

std::string contents(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void syncPath(const fs::path& p, int flags) {
    const int fd = ::open(p.c_str(), flags | O_CLOEXEC);
    if (fd < 0 || ::fsync(fd) != 0) std::_Exit(4);
    ::close(fd);
}

// The same bytes the Create command writes, to a working name, synced, then renamed into place.
void writeFile(const fs::path& folder, const std::string& name, const std::string& bytes) {
    const fs::path working = folder / "Kyle.txt";
    const int fd = ::open(working.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()) ||
        ::fsync(fd) != 0)
        std::_Exit(4);
    ::close(fd);
    fs::rename(working, folder / name);
    syncPath(folder, O_RDONLY | O_DIRECTORY);
}

QMessageBox::Icon boxIcon(Icon icon) {
    return icon == Icon::Critical      ? QMessageBox::Critical
           : icon == Icon::Information ? QMessageBox::Information
                                       : QMessageBox::NoIcon;
}

// The plain program's window: the main window's size and its Create button in its place.
class FloorWindow final : public QWidget {
public:
    explicit FloorWindow(fs::path root)
        : root_(std::move(root)) {
        // What to write and show: the files and the message of one Create of the same bot, made
        // before the clock runs, in a folder of its own.
        const fs::path scratch = root_ / "floor-scratch";
        fs::create_directories(scratch);
        Recorder recorder;
        RealFileSystem files;
        DefaultBot bot;
        CreateBot(bot, CreateContext{recorder, files, scratch, std::string(settings::kContactAddress)});
        jkb_ = contents(scratch / "Kyle" / "botfiles" / "Kyle.jkb");
        bot_ = contents(scratch / "Kyle" / "scripts" / "Kyle.bot");
        message_ = recorder.last;
        fs::remove_all(scratch);
        if (jkb_.empty() || bot_.empty()) std::_Exit(4);
        setFixedSize(489, 584);
        button = new QPushButton(QStringLiteral("Create bot!"), this);
        button->setGeometry(352, 514, 129, 33);
        connect(button, &QPushButton::clicked, this, [this] { create(); });
    }
    QPushButton* button = nullptr;

private:
    void create() {
        const fs::path folder = root_ / "Kyle";
        fs::create_directories(folder / "botfiles");
        fs::create_directories(folder / "scripts");
        writeFile(folder / "botfiles", "Kyle.jkb", jkb_);
        writeFile(folder / "scripts", "Kyle.bot", bot_);
        QMessageBox box(boxIcon(message_.icon), QString::fromStdString(message_.title),
                        QString::fromStdString(message_.text), QMessageBox::Ok, QApplication::activeWindow());
        box.exec();
    }
    fs::path root_;
    std::string jkb_, bot_;
    Message message_;
};

void clickAt(QWidget* w) {
    const QPointF at = w->rect().center();
    QMouseEvent press(QEvent::MouseButtonPress, at, w->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, {});
    QCoreApplication::sendEvent(w, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, w->mapToGlobal(at), Qt::LeftButton, Qt::NoButton, {});
    QCoreApplication::sendEvent(w, &release);
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    ui::applyLook(app);
    if (argc < 3) {
        std::fprintf(stderr, "usage: vantrel_create_click_probe main|floor ROOT [FD]\n");
        return 2;
    }
    const std::string mode = argv[1];
    const fs::path root = argv[2];
    const int fd = bench::fdArgument(argc, argv, 3);
    ::alarm(120); // a box that never comes ends the run instead of holding it

    ui::MessageBoxes messages;
    RealFileSystem files;
    std::unique_ptr<QWidget> window;
    QPushButton* create = nullptr;
    if (mode == "floor") {
        auto floor = std::make_unique<FloorWindow>(root);
        create = floor->button;
        window = std::move(floor);
    } else {
        window = std::make_unique<ui::MainWindow>(ui::Services{messages, files, root});
        create = window->findChild<QPushButton*>(QStringLiteral("Command18"));
    }

    // Each box, once painted: the time, then closed as by its OK button.
    std::int64_t clicked = 0;
    std::array<std::int64_t, 2> took{};
    std::size_t box = 0;
    bench::AfterFirstPaint boxPainted(
        [](QObject* o) {
            auto* w = qobject_cast<QWidget*>(o);
            return w && qobject_cast<QMessageBox*>(w->window());
        },
        [&] {
            took.at(box) = bench::nowNs() - clicked;
            if (auto* b = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
                b->done(QMessageBox::Ok);
        });
    // Once the window is painted: the bot's name, then two Creates.
    bench::AfterFirstPaint windowPainted([w = window.get()](QObject* o) { return o == w; },
                                         [&] {
                                             if (mode != "floor") {
                                                 auto* name =
                                                     window->findChild<QLineEdit*>(QStringLiteral("Text1"));
                                                 clickAt(name);
                                                 name->insert(QStringLiteral("Kyle"));
                                             }
                                             app.installEventFilter(&boxPainted);
                                             for (box = 0; box < took.size(); ++box) {
                                                 boxPainted.rearm();
                                                 clicked = bench::nowNs();
                                                 create->click();
                                             }
                                             for (std::int64_t ns : took)
                                                 bench::report(fd, ns);
                                             QCoreApplication::quit();
                                         });
    window->installEventFilter(&windowPainted);
    window->show();
    return app.exec();
}
