// Start-up, the Create command, the personality writer and one force click, each beside the
// floor it is judged against. Run: scripts/bench.sh

#include "create_command.h"
#include "look.h"
#include "main_window.h"
#include "personality_file.h"
#include "roster_entry.h"
#include "vantrel_settings.h"
#include "widgets.h"

#include <QApplication>
#include <QEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextDocument>

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <thread>
#include <vector>

namespace fs = std::filesystem;
using namespace vantrel;

namespace {

struct Silent final : MessageSink {
    void show(const Message&) override {}
};

void showAndPaint(QWidget& w) {
    w.show();
    w.repaint();
    QCoreApplication::processEvents();
}

fs::path freshFolder(const char* name) {
    fs::path p = fs::temp_directory_path() / name;
    fs::remove_all(p);
    fs::create_directories(p);
    return p;
}

fs::path probePath() {
    return fs::read_symlink("/proc/self/exe").parent_path() / "vantrel_startup_probe";
}

// Runs the probe with `args` and waits for it; its exit status.
int runProbe(std::vector<std::string> args, int keepOpen = -1) {
    const std::string probe = probePath().string();
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (keepOpen >= 0) ::fcntl(keepOpen, F_SETFD, 0);
        std::vector<char*> argv = {const_cast<char*>(probe.c_str())};
        for (auto& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        ::execv(probe.c_str(), argv.data());
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A whole start-up in a fresh process, as the user sees it: from the fork to the end of the first
// paint, which the probe reports; its exit is not counted.
void timeStartUps(benchmark::State& state, std::vector<std::string> args) {
    for (auto _ : state) {
        int pipeFds[2];
        if (::pipe2(pipeFds, O_CLOEXEC) != 0) state.SkipWithError("no pipe");
        std::vector<std::string> withFd = args;
        withFd.push_back(std::to_string(pipeFds[1]));
        const auto started = std::chrono::steady_clock::now();
        std::int64_t painted = 0;
        std::thread reader([&] {
            if (::read(pipeFds[0], &painted, sizeof painted) != sizeof painted) painted = 0;
        });
        const int status = runProbe(withFd, pipeFds[1]);
        ::close(pipeFds[1]);
        reader.join();
        ::close(pipeFds[0]);
        if (status != 0 || painted == 0) {
            state.SkipWithError("the probe failed");
            break;
        }
        const std::chrono::nanoseconds ns(
            painted -
            std::chrono::duration_cast<std::chrono::nanoseconds>(started.time_since_epoch()).count());
        state.SetIterationTime(std::chrono::duration<double>(ns).count());
    }
}
void BM_StartupMainWindow(benchmark::State& state) {
    timeStartUps(state, {"main"});
}
// The floor: the main window's own widgets (classes, places, texts, font) as plain Qt widgets.
void BM_StartupFloor(benchmark::State& state) {
    const std::string widgets = (fs::temp_directory_path() / "vantrel-bench-widgets.bin").string();
    if (runProbe({"describe", widgets}) != 0) state.SkipWithError("the probe could not describe the window");
    timeStartUps(state, {"floor", widgets});
    fs::remove(widgets);
}
BENCHMARK(BM_StartupMainWindow)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_StartupFloor)->Unit(benchmark::kMillisecond)->UseManualTime();

struct DefaultBot final : BotSource {
    BotDefinition d = BotDefinition::defaults("Kyle");
    std::string botName() override { return d.botName; }
    BotDefinition& definition() override { return d; }
};

// 1 KiB to 64 MiB of chat: every cost must stay in step with its floor at every size.
void chatSizes(benchmark::internal::Benchmark* b) {
    b->Arg(1 << 10)->Arg(64 << 10)->Arg(1 << 20)->Arg(8 << 20)->Arg(64 << 20)->Unit(benchmark::kMicrosecond);
}
std::size_t sizeOf(const benchmark::State& state) {
    return static_cast<std::size_t>(state.range(0));
}

// Chat lines of plain ASCII, each ended by `lineEnd`, cut to `size` bytes.
std::string chatText(std::size_t size, std::string_view lineEnd) {
    const std::string line = "Lucky shot, %s! How did that happen?!" + std::string(lineEnd);
    std::string chat;
    chat.reserve(size + line.size());
    while (chat.size() < size)
        chat += line;
    chat.resize(size);
    return chat;
}

// Reading a chat box: its text with CR LF line ends, in UTF-8, as Create takes it.
void BM_ChatBoxRead(benchmark::State& state) {
    QPlainTextEdit box;
    box.setPlainText(QString::fromStdString(chatText(sizeOf(state), "\n")));
    for (auto _ : state)
        benchmark::DoNotOptimize(ui::toCrLf(&box));
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
// The floor: the same text taken out of the box and converted to UTF-8 by Qt, one pass.
void BM_ChatBoxFloor(benchmark::State& state) {
    QPlainTextEdit box;
    box.setPlainText(QString::fromStdString(chatText(sizeOf(state), "\n")));
    for (auto _ : state)
        benchmark::DoNotOptimize(box.document()->toRawText().toUtf8());
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ChatBoxRead)->Apply(chatSizes);
BENCHMARK(BM_ChatBoxFloor)->Apply(chatSizes);

// A whole Create of a bot whose first chat group holds the text, from the click to its message:
// checks, one encoding, both writers, the game's read-back, then the disk (lock, working files,
// fsync, second names, their record, renames, folder syncs). The game reads so much chat from no
// file: from 64 KiB on, the read-back refuses the bot, and the cost is that of a refusal (label
// "refused").
void BM_Create(benchmark::State& state) {
    const fs::path root = freshFolder("vantrel-bench-create");
    Silent silent;
    RealFileSystem files;
    DefaultBot bot;
    bot.d.other.chat[0] = chatText(sizeOf(state), "\r\n");
    CreateBuffers buffers; // kept from one Create to the next, as the main window does
    CreateContext context{silent, files, root, std::string(settings::kContactAddress)};
    context.buffers = &buffers;
    CreateResult result = CreateResult::Failed;
    for (auto _ : state)
        result = CreateBot(bot, context);
    if (result == CreateResult::Failed) state.SkipWithError("Create failed");
    state.SetLabel(result == CreateResult::Created ? "written" : "refused");
    state.SetBytesProcessed(state.iterations() * state.range(0));
    fs::remove_all(root);
}
// The floor: the same protocol done minimally. The text is copied once (an encoding at memcpy
// speed); each file is written to a working name and synced; the earlier files get a second name
// (a hard link) and the personality file's folder is synced, a record (an empty file) is made and the
// bot folder synced; then each working file is renamed over its final file and its folder synced;
// last the record and the second names go: six syncs, as Create makes.
void BM_CreateFloor(benchmark::State& state) {
    const fs::path root = freshFolder("vantrel-bench-floor");
    const fs::path folder = root / "Kyle", botfiles = folder / "botfiles", scripts = folder / "scripts";
    fs::create_directories(botfiles);
    fs::create_directories(scripts);
    DefaultBot bot;
    bot.d.other.chat[0] = chatText(sizeOf(state), "\r\n");
    const std::string jkb = writePersonalityFile(bot.d, settings::kContactAddress);
    const std::string roster = writeRosterEntry(bot.d);
    const auto write = [](const fs::path& path, const std::string& bytes) {
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        benchmark::DoNotOptimize(::write(fd, bytes.data(), bytes.size()));
        ::fsync(fd);
        ::close(fd);
    };
    const auto syncFolder = [](const fs::path& f) {
        const int fd = ::open(f.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ::fsync(fd);
        ::close(fd);
    };
    write(botfiles / "Kyle.jkb", jkb);
    write(scripts / "Kyle.bot", roster);
    for (auto _ : state) {
        std::string encoded = bot.d.other.chat[0];
        benchmark::DoNotOptimize(encoded.data());
        write(botfiles / "Kyle.txt", jkb);
        write(scripts / "Kyle.txt", roster);
        for (const auto& [f, name] : {std::pair{botfiles, "Kyle.jkb"}, std::pair{scripts, "Kyle.bot"}})
            ::link((f / name).c_str(), (f / "Kyle.old").c_str());
        syncFolder(botfiles);
        ::close(::open((folder / "record").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
        syncFolder(folder);
        for (const auto& [f, name] : {std::pair{botfiles, "Kyle.jkb"}, std::pair{scripts, "Kyle.bot"}}) {
            ::rename((f / "Kyle.txt").c_str(), (f / name).c_str());
            syncFolder(f);
        }
        ::unlink((folder / "record").c_str());
        ::unlink((botfiles / "Kyle.old").c_str());
        ::unlink((scripts / "Kyle.old").c_str());
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
    fs::remove_all(root);
}
BENCHMARK(BM_Create)->Apply(chatSizes)->UseRealTime();
BENCHMARK(BM_CreateFloor)->Apply(chatSizes)->UseRealTime();

// The floor of a refusal: one pass over the text, a copy into a buffer kept the same way.
void BM_RefusedFloor(benchmark::State& state) {
    const std::string chat = chatText(sizeOf(state), "\r\n");
    std::string copy;
    for (auto _ : state) {
        copy.assign(chat);
        benchmark::DoNotOptimize(copy.data());
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RefusedFloor)->Apply(chatSizes)->UseRealTime();

// The personality writer into the buffer its caller keeps.
void BM_PersonalityWriter(benchmark::State& state) {
    BotDefinition d = BotDefinition::defaults("Kyle");
    d.other.chat[0] = chatText(sizeOf(state), "\r\n");
    std::string out;
    for (auto _ : state) {
        writePersonalityFile(d, settings::kContactAddress, out);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
// The floor of the writer: one copy of its output into a buffer kept the same way.
void BM_CopyFloor(benchmark::State& state) {
    BotDefinition d = BotDefinition::defaults("Kyle");
    d.other.chat[0] = chatText(sizeOf(state), "\r\n");
    const std::string output = writePersonalityFile(d, settings::kContactAddress);
    std::string copy;
    for (auto _ : state) {
        copy.assign(output);
        benchmark::DoNotOptimize(copy.data());
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PersonalityWriter)->Apply(chatSizes);
BENCHMARK(BM_CopyFloor)->Apply(chatSizes);

void BM_LevelOptionClick(benchmark::State& state) {
    Silent silent;
    RealFileSystem files;
    ui::MainWindow w({silent, files, fs::temp_directory_path()});
    showAndPaint(w);
    auto* low = w.findChild<QRadioButton*>(QStringLiteral("Option27"));
    auto* high = w.findChild<QRadioButton*>(QStringLiteral("Option29"));
    w.findChild<QAbstractButton*>(QStringLiteral("side2"))->click(); // Dark enables Grip
    bool flip = false;
    for (auto _ : state) {
        ((flip = !flip) ? high : low)->click();
        QCoreApplication::processEvents(); // paints what the click changed
    }
}
BENCHMARK(BM_LevelOptionClick)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ui::applyLook(app);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}
