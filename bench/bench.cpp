// Start-up, the Create command, the personality writer and one force click, each beside the
// floor it is judged against. Run: scripts/bench.sh

#include "create_command.h"
#include "look.h"
#include "main_window.h"
#include "personality_file.h"
#include "roster_entry.h"
#include "vantrel_settings.h"

#include <QApplication>
#include <QEvent>
#include <QPushButton>
#include <QRadioButton>

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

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

// A whole start-up in a fresh process, as the user sees it: the probe quits at its first paint.
void runProbe(benchmark::State& state, const char* mode) {
    const std::string probe =
        (fs::read_symlink("/proc/self/exe").parent_path() / "vantrel_startup_probe").string();
    for (auto _ : state) {
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::execl(probe.c_str(), probe.c_str(), mode, static_cast<char*>(nullptr));
            ::_exit(127);
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) state.SkipWithError("the probe failed");
    }
}
void BM_StartupMainWindow(benchmark::State& state) {
    runProbe(state, "main");
}
// The floor: the same window size and widget count, plain widgets that draw nothing.
void BM_StartupFloor(benchmark::State& state) {
    runProbe(state, "floor");
}
// The floor plus one line of text, which loads the font database every window with text needs.
void BM_StartupFloorWithText(benchmark::State& state) {
    runProbe(state, "floor-text");
}
BENCHMARK(BM_StartupMainWindow)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_StartupFloor)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_StartupFloorWithText)->Unit(benchmark::kMillisecond)->UseRealTime();

struct DefaultBot final : BotSource {
    BotDefinition d = BotDefinition::defaults("Kyle");
    std::string botName() override { return d.botName; }
    BotDefinition& definition() override { return d; }
};

void BM_CreateDefaultBot(benchmark::State& state) {
    const fs::path root = freshFolder("vantrel-bench-create");
    Silent silent;
    RealFileSystem files;
    for (auto _ : state) {
        DefaultBot bot;
        CreateBot(bot, {silent, files, root, std::string(settings::kContactAddress)});
    }
    fs::remove_all(root);
}
BENCHMARK(BM_CreateDefaultBot)->Unit(benchmark::kMicrosecond);

// The floor: the same two byte strings written and synced into existing folders.
void BM_MinimalWriteAndSync(benchmark::State& state) {
    const fs::path root = freshFolder("vantrel-bench-write");
    fs::create_directories(root / "Kyle" / "botfiles");
    fs::create_directories(root / "Kyle" / "scripts");
    DefaultBot bot;
    const std::string jkb = writePersonalityFile(bot.d, settings::kContactAddress);
    const std::string roster = writeRosterEntry(bot.d);
    const auto write = [](const fs::path& p, const std::string& bytes) {
        const int fd = ::open(p.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
        benchmark::DoNotOptimize(::write(fd, bytes.data(), bytes.size()));
        ::fsync(fd);
        ::close(fd);
    };
    for (auto _ : state) {
        write(root / "Kyle" / "botfiles" / "Kyle.jkb", jkb);
        write(root / "Kyle" / "scripts" / "Kyle.bot", roster);
    }
    fs::remove_all(root);
}
BENCHMARK(BM_MinimalWriteAndSync)->Unit(benchmark::kMicrosecond);

// 1 KiB to 8 MiB of chat: the cost must grow in step with the size.
void chatSizes(benchmark::internal::Benchmark* b) {
    b->Arg(1 << 10)->Arg(64 << 10)->Arg(1 << 20)->Arg(8 << 20)->Unit(benchmark::kMicrosecond);
}

void BM_PersonalityWriter(benchmark::State& state) {
    BotDefinition d = BotDefinition::defaults("Kyle");
    const std::string line = "Lucky shot, %s!\r\n";
    std::string chat;
    while (chat.size() < static_cast<std::size_t>(state.range(0)))
        chat += line;
    chat.resize(static_cast<std::size_t>(state.range(0)));
    d.other.chat[0] = chat;
    for (auto _ : state)
        benchmark::DoNotOptimize(writePersonalityFile(d, settings::kContactAddress));
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PersonalityWriter)->Apply(chatSizes);

// The floor of the writer: one copy of as many bytes. Its cost per byte grows the same way once
// the text outgrows the processor's caches.
void BM_CopyFloor(benchmark::State& state) {
    const std::string text(static_cast<std::size_t>(state.range(0)), 'x');
    for (auto _ : state) {
        std::string copy = text;
        benchmark::DoNotOptimize(copy.data());
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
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
