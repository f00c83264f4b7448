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
#include <unistd.h>

#include <filesystem>

namespace fs = std::filesystem;
using namespace vantrel;

namespace {

struct Silent final : MessageSink {
    void show(const Message&) override {}
};

class FirstPaint final : public QObject {
public:
    bool painted = false;

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) painted = true;
        return false;
    }
};

void showUntilPainted(QWidget& w) {
    FirstPaint probe;
    w.installEventFilter(&probe);
    w.show();
    while (!probe.painted)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}

fs::path freshFolder(const char* name) {
    const fs::path p = fs::temp_directory_path() / name;
    fs::remove_all(p);
    fs::create_directories(p);
    return p;
}

int mainWindowWidgetCount() {
    Silent silent;
    RealFileSystem files;
    ui::MainWindow w({silent, files, fs::temp_directory_path()});
    return static_cast<int>(w.findChildren<QWidget*>().size());
}

void BM_StartupMainWindow(benchmark::State& state) {
    Silent silent;
    RealFileSystem files;
    for (auto _ : state) {
        ui::MainWindow w({silent, files, fs::temp_directory_path()});
        showUntilPainted(w);
    }
}
BENCHMARK(BM_StartupMainWindow)->Unit(benchmark::kMillisecond);

// The floor: a window of the same size with as many plain widgets.
void BM_StartupFloor(benchmark::State& state) {
    const int count = mainWindowWidgetCount();
    for (auto _ : state) {
        QWidget w;
        w.setFixedSize(489, 584);
        for (int i = 0; i < count; ++i)
            (new QWidget(&w))->setGeometry((i * 7) % 460, (i * 13) % 560, 25, 17);
        showUntilPainted(w);
    }
    state.counters["widgets"] = count;
}
BENCHMARK(BM_StartupFloor)->Unit(benchmark::kMillisecond);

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
BENCHMARK(BM_PersonalityWriter)
    ->Arg(1 << 10)
    ->Arg(64 << 10)
    ->Arg(1 << 20)
    ->Arg(8 << 20)
    ->Unit(benchmark::kMicrosecond);

void BM_LevelOptionClick(benchmark::State& state) {
    Silent silent;
    RealFileSystem files;
    ui::MainWindow w({silent, files, fs::temp_directory_path()});
    showUntilPainted(w);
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
