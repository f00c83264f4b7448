// The Create command, the personality writer and one force click, each beside the floor it is
// judged against (start-up and the click on "Create bot!": startup.cpp). Run: scripts/bench.sh

#include "create_command.h"
#include "game_check.h"
#include "game_reader.h"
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

#include <algorithm>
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

// A bot whose first chat group holds as many one-character lines as the game reads (its chat
// section just below the 8,192 characters it reads at most), and its two files.
struct ShortLinesBot {
    BotDefinition d = BotDefinition::defaults("Kyle");
    std::string personality, roster;
    ShortLinesBot() {
        const auto section = [this] {
            return game::readPersonality(writePersonalityFile(d, settings::kContactAddress)).chatSection;
        };
        d.other.chat[0] = "a";
        const std::size_t room = (game::kChatLimit - 1 - section()) / 3;
        for (std::size_t i = 0; i < room; ++i)
            d.other.chat[0] += "\r\na";
        // ASCII: the files' code page holds the fields as they are.
        personality = writePersonalityFile(d, settings::kContactAddress);
        roster = writeRosterEntry(d);
    }
};

// The game check of that bot, every rule over every line: it must stay in step with the game's own
// reading of the files.
void BM_CheckShortLines(benchmark::State& state) {
    const ShortLinesBot bot;
    if (gameMisreads(bot.d, bot.personality, bot.roster)) state.SkipWithError("the check refuses the bot");
    for (auto _ : state)
        benchmark::DoNotOptimize(gameMisreads(bot.d, bot.personality, bot.roster));
    state.SetLabel(std::to_string(std::count(bot.d.other.chat[0].begin(), bot.d.other.chat[0].end(), 'a')) +
                   " lines, chat section " +
                   std::to_string(game::readPersonality(bot.personality).chatSection));
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bot.personality.size()));
}
// The floor: the game's reading of the same two files, which any check makes at least once.
void BM_CheckShortLinesFloor(benchmark::State& state) {
    const ShortLinesBot bot;
    for (auto _ : state) {
        benchmark::DoNotOptimize(game::readPersonality(bot.personality));
        benchmark::DoNotOptimize(game::readRoster(bot.roster));
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bot.personality.size()));
}
BENCHMARK(BM_CheckShortLines)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CheckShortLinesFloor)->Unit(benchmark::kMicrosecond);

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
