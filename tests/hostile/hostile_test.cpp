// Hostile names, values and file systems through the real Create command. Whatever comes in, the
// command must not crash, must touch nothing outside the bot's own folder, must leave an earlier bot
// as it was, and must end with either the two correct files or a clear message.

#include "create_run.h"

#include "game_reader.h"
#include "windows1252.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <set>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace vantrel::hostile {
namespace {

namespace fs = std::filesystem;
using test::createBot;
using test::isWithin;
using test::Outcome;

using test::FaultyFileSystem;
using test::FsCall;
using test::readBytes;
using test::Snapshot;
using test::snapshot;
using test::Step;
using test::systemText;
using test::TempFolder;
using test::writeBytes;

// Runs Create on awkward names, oversized values and troubled folders, and judges each run by its
// result, its one message and a comparison of the disk before and after. One test walks a table of
// cases, each laid over an earlier bot named Kyle; a second makes a different file system call
// fail on each run until a run gets through untouched; a third covers values too large for the
// game. Bots that are created are read back through the game reader. Each table row and each
// failing call gets a temporary folder of its own, so no run sees what another left.
enum class Expect { Created, Refused, Failed };

// Root is not held back by permission bits, so a folder made read-only with them would still take
// writes. The caller then has the file system object refuse the changes instead.
bool runningAsRoot() {
#ifdef _WIN32
    // Windows has no such user id; the caller tests for Windows separately.
    return false;
#else
    return ::geteuid() == 0;
#endif
}

// Creates a bot with no failures injected. The tests use it to lay down the earlier bot, and where
// only the values matter.
Outcome createReal(const BotDefinition& d, const fs::path& root) {
    RealFileSystem files;
    return createBot(d, root, files);
}

// u8string() gives UTF-8 on every system, but as char8_t; the copy into a plain string lets it be
// searched for in messages and printed by the test.
std::string utf8(const fs::path& p) {
    const auto s = p.u8string();
    return {s.begin(), s.end()};
}

// The reverse of utf8(). Going through u8string matters on Windows, where a path built from plain
// char is read in the local code page.
fs::path fromUtf8(std::string_view s) {
    return fs::path(std::u8string(s.begin(), s.end()));
}

// The game must find the bot in both files just as it was typed.
void expectGameReadsBot(const fs::path& folder, const std::string& name) {
    // The file contents are Windows-1252 while the paths are built from UTF-8, so both forms of
    // the name are needed. value() throws for a name with no such form, so this suits names that
    // Create accepted.
    const std::string name1252 = toWindows1252(name).value();
    const fs::path jkbPath = folder / "botfiles" / fromUtf8(name + ".jkb");
    const fs::path botPath = folder / "scripts" / fromUtf8(name + ".bot");
    // A failed ASSERT leaves only this helper; the calling test goes on with its next row.
    ASSERT_TRUE(fs::is_regular_file(jkbPath) && fs::is_regular_file(botPath));
    const std::string jkb = readBytes(jkbPath), bot = readBytes(botPath);
    // Takes the first line without its line end. With no CRLF in the file, find gives npos, substr
    // returns everything, and the comparison fails.
    EXPECT_EQ(jkb.substr(0, jkb.find("\r\n")), "// " + name1252 + " personality");
    const game::Personality p = game::readPersonality(jkb);
    EXPECT_TRUE(p.generalFound);
    EXPECT_TRUE(p.weaponsFound);
    // The expected value ends in CR because the reader splits lines at LF and hands back the rest
    // of the CRLF with the value.
    EXPECT_EQ(p.forceinfo(), "7-1-010000000000000110\r");

    const game::Roster r = game::readRoster(bot);
    // Checked with ASSERT because the lines below index the first entry.
    ASSERT_EQ(r.entries.size(), 1u);
    EXPECT_TRUE(r.entries[0].closed);
    // These characters do not survive the game's own parsing, so the values are compared through
    // the reader only for names without them; for the others the raw bytes are searched.
    if (name1252.find_first_of("\"\\;") == std::string::npos) {
        EXPECT_EQ(r.entries[0].value("name"), name1252);
        EXPECT_EQ(r.entries[0].value("personality"), "/botfiles/" + name1252 + ".jkb");
    } else {
        // Written as typed; the game itself drops such a value.
        EXPECT_NE(bot.find("name\t\"" + name1252 + "\"\r\n"), std::string::npos);
    }
}

// One row of the table. The first four members are needed and the rest default to nothing, so a
// row that wants only a later one passes {} for those between. They take effect in a fixed order:
// prepare, then readOnly, then edit, then held, then the run.
struct Case {
    const char* label;
    std::string name;
    Expect expect;
    std::string messageHas; // part of the one message shown (beyond "OK!" for Created)
    // Changes the definition after the defaults for the name are filled in, so a row can spoil a
    // single value and keep the rest valid.
    std::function<void(BotDefinition&)> edit = {};
    // Runs when the earlier bot Kyle is already on disk, and before the first snapshot, so what it
    // writes counts as the user's own and must survive.
    std::function<void(const fs::path& root)> prepare = {};
    std::string readOnly = {}; // folder below the root made read-only; "." is the root itself
    // Something another program holds during the run (see holdOpen), relative to the root.
    std::string held = {};
};

// Another program with a file or folder open, sharing nothing: Windows then refuses to replace,
// delete or open it; POSIX systems let a Create go on.
class HeldOpen {
public:
    explicit HeldOpen(const fs::path& p) {
#ifdef _WIN32
        // The share mode of 0 keeps every other open out. FILE_FLAG_BACKUP_SEMANTICS is needed
        // because CreateFileW opens a folder only with it, and one row holds the scripts folder.
        h_ = ::CreateFileW(p.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS,
                           nullptr);
        EXPECT_NE(h_, INVALID_HANDLE_VALUE) << utf8(p);
#else
        // Read-only access opens a folder as well as a file here, so both kinds of row work.
        fd_ = ::open(p.c_str(), O_RDONLY | O_CLOEXEC);
        EXPECT_GE(fd_, 0) << utf8(p);
#endif
    }
    ~HeldOpen() {
#ifdef _WIN32
        if (h_ != INVALID_HANDLE_VALUE) ::CloseHandle(h_);
#else
        if (fd_ >= 0) ::close(fd_);
#endif
    }
    // A copy would close the same handle twice.
    HeldOpen(const HeldOpen&) = delete;
    HeldOpen& operator=(const HeldOpen&) = delete;

private:
#ifdef _WIN32
    HANDLE h_ = INVALID_HANDLE_VALUE;
#else
    int fd_ = -1;
#endif
};

// With an ASCII character the count of bytes is also the count of characters, which is why
// longName(116, 'a') can be matched with "116 characters long".
std::string longName(std::size_t n, char c) {
    return std::string(n, c);
}

const std::string kNotFolder = "cannot be a folder name";
const std::string kFileWhereFolderBelongs = "a file of that name is there, where a folder belongs";
const std::string kFolderWhereFileBelongs = "a folder of that name is there, where a file belongs";
// For names that are legal file names elsewhere, such as "CON" or one with trailing spaces: the
// row expects a refusal on Windows and a bot on other systems.
const Expect kWindowsOnly = test::kOnWindows ? Expect::Refused : Expect::Created;
const std::string kWindowsRule = "cannot be a file name on Windows";
// Windows' own name rules are checked first, so there they give the message.
std::string elsewhere(const std::string& message) {
    return test::kOnWindows ? kWindowsRule : message;
}

// The order is names that can be no folder, text outside Windows-1252, names the game cannot take,
// then states of the disk. A row named Kyle meets the earlier bot the test has created, while Nova
// is a new one beside it. The NUL row gives its length, 5, because a string made from the bare
// literal would end at the zero byte and test only "Ky".
std::vector<Case> cases() {
    return {
        {"slash inside", "a/b", Expect::Refused, kNotFolder},
        {"backslash inside", "a\\b", Expect::Refused, kNotFolder},
        {"dot dot", "..", Expect::Refused, kNotFolder},
        {"dot", ".", Expect::Refused, kNotFolder},
        {"leading slash", "/Kyle", Expect::Refused, kNotFolder},
        {"climbs out", "../Kyle", Expect::Refused, kNotFolder},
        {"absolute path", "/tmp/evil", Expect::Refused, kNotFolder},
        {"TAB", "Ky\tle", Expect::Refused, kNotFolder},
        {"LF", "Ky\nle", Expect::Refused, kNotFolder},
        {"CR", "Ky\rle", Expect::Refused, kNotFolder},
        {"NUL", std::string("Ky\0le", 5), Expect::Refused, kNotFolder},
        {"escape sequence", "\x1b[31mred", Expect::Refused, kNotFolder},
        {"DEL: the game reads it as typed", "Ky\x7fle", Expect::Created, ""},
        {"emoji", "Ky\xF0\x9F\x98\x80le", Expect::Refused, "\"Bot name\" holds \"\xF0\x9F\x98\x80\""},
        {"Cyrillic", "\xD0\x9A\xD0\xB0\xD0\xB9\xD0\xBB", Expect::Refused, "\"Bot name\" holds \"\xD0\x9A\""},
        {"broken UTF-8", "Ky\xFFle", Expect::Refused, "\"Bot name\" holds a character that is no text"},
        {"C1 control", "Ky\xC2\x85le", Expect::Refused, "\"Bot name\""},
        {"chat outside Windows-1252", "Nova", Expect::Refused, "\"Say when you die...\" holds",
         [](BotDefinition& d) { d.other.chat[0] = "\xE6\x97\xA5\xE6\x9C\xAC"; }},
        {"model outside Windows-1252", "Nova", Expect::Refused, "\"Model\" holds \"\xE2\x98\x85\"",
         [](BotDefinition& d) { d.other.model = "Kyle\xE2\x98\x85"; }},
        {"empty name", "", Expect::Refused, "Enter bot name!"},

        // Names Windows cannot hold as a file name are refused there; the maintained engine opens no
        // path holding them on any system.
        {"characters Windows forbids", "a<b>c:d|e?f*g", Expect::Refused,
         elsewhere("\"Bot name\" holds \"<\"; some versions of the game open no file")},
        // The game cannot read these back as typed.
        {"double quotes", "Say \"hi\"", Expect::Refused, elsewhere("\"Bot name\" holds a double quote")},
        {"semicolon", "a;b", Expect::Refused, "\"Bot name\" holds \";\""},
        {"trailing dots: scripts/<name>.bot holds \"..\"", "Kyle...", Expect::Refused,
         elsewhere("\"Bot name\" holds \"..\"")},
        {"three dots", "...", Expect::Refused, elsewhere("\"Bot name\" holds \"..\"")},
        {"116 bytes: the game's roster file name overflows", longName(116, 'a'), Expect::Refused,
         "\"Bot name\" is 116 characters long"},
        {"252 bytes", longName(252, 'b'), Expect::Refused, "\"Bot name\" is 252 characters long"},
        {"255 bytes", longName(255, 'c'), Expect::Refused, "\"Bot name\" is 255 characters long"},
        {"256 bytes", longName(256, 'd'), Expect::Refused, "\"Bot name\" is 256 characters long"},
        {"4096 bytes", longName(4096, 'e'), Expect::Refused, "\"Bot name\" is 4096 characters long"},

        {"trailing spaces", "Kyle  ", kWindowsOnly, test::kOnWindows ? kWindowsRule : ""},
        {"leading space", " Kyle", Expect::Refused, "\"Bot name\" would be seen by the players as \"Kyle\""},
        {"device name", "CON", kWindowsOnly, test::kOnWindows ? kWindowsRule : ""},
        {"format marks", "%s%n%x", Expect::Refused,
         "\"Bot name\" would reach the other players as \".s.n.x\""},
        // The game finds no personality for a name beyond ASCII in an archive.
        {"Latin-1 letter", "Kyl\xC3\xA9", Expect::Refused,
         "\"Bot name\" holds \"\xC3\xA9\"; the game finds no personality"},
        {"euro sign",
         "\xE2\x82\xAC"
         "uro",
         Expect::Refused, "\"Bot name\" holds \"\xE2\x82\xAC\""},
        {"115 bytes, longest file name the game takes", longName(115, 'a'), Expect::Refused,
         "\"Bot name\" would be seen by the players as \"aaa"},
        {"35 bytes, longest name the players see", longName(35, 'a'), Expect::Created, ""},
        {"existing folder of other files",
         "Stuff",
         Expect::Created,
         "",
         {},
         [](const fs::path& root) {
             // keep.txt has none of the endings that may change inside a bot folder, so the test
             // demands it back byte for byte.
             fs::create_directory(root / "Stuff");
             writeBytes(root / "Stuff" / "keep.txt", "mine");
         }},
        {"other bots' files beside",
         "Nova",
         Expect::Created,
         "",
         {},
         [](const fs::path& root) {
             fs::create_directories(root / "Nova" / "botfiles");
             writeBytes(root / "Nova" / "botfiles" / "Other.jkb", "other");
         }},
        {"stale working file",
         "Nova",
         Expect::Created,
         "",
         {},
         [](const fs::path& root) {
             // Stands for a run cut off halfway. The new run must not be stopped by this file, and
             // it must be gone afterwards.
             fs::create_directories(root / "Nova" / "botfiles");
             writeBytes(root / "Nova" / "botfiles" / "Nova.vantrel-new", "half a file");
         }},
        // Names a player may give a file of their own: never deleted, never put back.
        {"the user's files beside the bot's",
         "Nova",
         Expect::Created,
         "",
         {},
         [](const fs::path& root) {
             // Both folders get the files, since Create replaces a file in each.
             fs::create_directories(root / "Nova" / "botfiles");
             fs::create_directories(root / "Nova" / "scripts");
             // On a disk that ignores case, "nova.old" lands on "Nova.old"; both hold the same
             // text, so the comparison works either way.
             for (const char* name : {"Nova.txt", "Nova.old", "Nova.tmp", "nova.old", "NOVA.TXT"}) {
                 writeBytes(root / "Nova" / "botfiles" / name, "mine");
                 writeBytes(root / "Nova" / "scripts" / name, "mine");
             }
             // These begin like Create's own files in the bot folder but are not among them, so
             // deleting by prefix would show up here.
             writeBytes(root / "Nova" / ".vantrel-kept", "mine");
             writeBytes(root / "Nova" / ".vantrel-kept.txt", "mine");
         }},

        {"name of an existing file",
         "notes",
         Expect::Failed,
         kFileWhereFolderBelongs,
         {},
         [](const fs::path& root) { writeBytes(root / "notes", "keep me"); }},
        {"botfiles is a file",
         "Nova",
         Expect::Failed,
         kFileWhereFolderBelongs,
         {},
         [](const fs::path& root) {
             // The bot folder itself is fine, so the run gets past it and fails one level down.
             fs::create_directory(root / "Nova");
             writeBytes(root / "Nova" / "botfiles", "keep me");
         }},
        {"final file is a folder",
         "Nova",
         Expect::Failed,
         kFolderWhereFileBelongs,
         {},
         [](const fs::path& root) {
             // The file inside makes the folder non-empty and lets the snapshot show whether
             // anything in it was touched.
             fs::create_directories(root / "Nova" / "botfiles" / "Nova.jkb");
             writeBytes(root / "Nova" / "botfiles" / "Nova.jkb" / "inside", "keep me");
         }},
        {"output root vanished",
         "Nova",
         Expect::Failed,
         systemText(std::errc::no_such_file_or_directory),
         {},
         [](const fs::path& root) { fs::remove_all(root); }},
        {"read-only output root",
         "Nova",
         Expect::Failed,
         systemText(std::errc::permission_denied),
         {},
         {},
         "."},
        {"working file's name is a folder",
         "Nova",
         Expect::Failed,
         "a folder named Nova.vantrel-new is beside it, where Create keeps a file of its own",
         {},
         [](const fs::path& root) {
             // Only scripts is blocked, and there is no botfiles folder yet. The run must still
             // end with no trace of one, even if it got as far as making it.
             fs::create_directories(root / "Nova" / "scripts" / "Nova.vantrel-new");
         }},
        // Its read-only mark is cleared where the system has one, and the file replaced.
        {"read-only final file",
         "Kyle",
         Expect::Created,
         "",
         {},
         [](const fs::path& root) {
             // Kyle.bot exists already, because the test creates that bot before it calls prepare.
             // All three write bits go, so that no class of user keeps write access.
             fs::permissions(root / "Kyle" / "scripts" / "Kyle.bot",
                             fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                             fs::perm_options::remove);
         }},
        {"final file held open by another program",
         "Kyle",
         test::kOnWindows ? Expect::Failed : Expect::Created,
         test::kOnWindows ? "Kyle.jkb: it is in use by another program" : "",
         {},
         {},
         {},
         "Kyle/botfiles/Kyle.jkb"},
        // Its folder cannot be synced while it is held; the renames are written through all the same.
        {"scripts folder held open by another program",
         "Kyle",
         Expect::Created,
         "",
         {},
         {},
         {},
         "Kyle/scripts"},
        // Never "another Create is running": the folder is there and takes nothing.
        {"unwritable bot folder of the earlier bot",
         "Kyle",
         Expect::Failed,
         "Could not write in the folder",
         {},
         [](const fs::path& root) { writeBytes(root / "Kyle" / ".vantrel-record.vantrel-new", "stale"); },
         "Kyle"},
        {"unwritable empty bot folder",
         "Nova",
         Expect::Failed,
         "Could not create the folder",
         {},
         [](const fs::path& root) { fs::create_directory(root / "Nova"); },
         "Nova"},
        {"read-only botfiles of the earlier bot",
         "Kyle",
         Expect::Failed,
         systemText(std::errc::permission_denied),
         {},
         {},
         "Kyle/botfiles"},
    };
}

// Each row gets the earlier bot, its own preparation, a snapshot, the run and a second snapshot.
// The result and the message are checked first; then the two snapshots are compared in both
// directions, to find what changed or vanished and what is new.
TEST(Hostile, NamesValuesAndFolders) {
    const auto rows = cases();
    ASSERT_GE(rows.size(), 30u);
    for (const Case& c : rows) {
        // Adds the row's label to each failure below, which would otherwise show only the line in
        // the loop.
        SCOPED_TRACE(c.label);
        TempFolder scratch;
        // The root lies one level below the scratch folder and the snapshots cover the scratch
        // folder. A name such as "../Kyle" that got through would therefore leave something the
        // test can see.
        const fs::path root = scratch.path() / "root";
        fs::create_directory(root);
        // Rows named Kyle replace this bot; for the others it is a bystander that must stay as it
        // is.
        ASSERT_EQ(createReal(BotDefinition::defaults("Kyle"), root).result, CreateResult::Created);
        if (c.prepare) c.prepare(root);

        // Passes calls on unchanged unless denyBelow is called for the row.
        FaultyFileSystem files;
        if (!c.readOnly.empty()) {
            // Normalizing removes the dot, so the row with "." names the root itself.
            const fs::path folder = (root / c.readOnly).lexically_normal();
            // Root writes past any mode, and Windows has no read-only folders.
            if (runningAsRoot() || test::kOnWindows)
                files.denyBelow(folder, std::errc::permission_denied);
            else
                fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
        }
        // Taken after the preparation and the read-only mark, so that a difference can only come
        // from Create. The mark leaves read and execute to the owner, without which the folder
        // could not be walked.
        const Snapshot before = snapshot(scratch.path());
        BotDefinition d = BotDefinition::defaults(c.name);
        if (c.edit) c.edit(d);
        std::optional<HeldOpen> held;
        // Opened after the first snapshot and released before the second: on Windows a file held
        // without sharing could not be read for either.
        if (!c.held.empty()) held.emplace(root / c.held);
        const Outcome run = createBot(d, root, files);
        held.reset();
        const Snapshot after = snapshot(scratch.path());

        const CreateResult want = c.expect == Expect::Created   ? CreateResult::Created
                                  : c.expect == Expect::Refused ? CreateResult::Refused
                                                                : CreateResult::Failed;
        EXPECT_EQ(run.result, want);
        // Exactly one message is required whatever the outcome. ASSERT guards the index below, and
        // a failure here ends the whole test, later rows included.
        ASSERT_EQ(run.messages.size(), 1u);
        const Message& m = run.messages[0];
        if (c.expect == Expect::Created) {
            EXPECT_EQ(m.icon, Icon::Information);
            // rfind from position 0 can match only at the start, so this means "begins with".
            EXPECT_EQ(m.text.rfind("OK!\r\n", 0), 0u) << m.text;
        } else {
            EXPECT_EQ(m.icon, Icon::Critical);
            EXPECT_NE(m.text.find(c.messageHas), std::string::npos) << m.text;
        }
        if (c.expect == Expect::Failed) {
            // "Could not <do what> <path>: <reason>", the path inside our root.
            EXPECT_EQ(m.text.rfind("Could not ", 0), 0u) << m.text;
            EXPECT_NE(m.text.find(utf8(root)), std::string::npos) << m.text;
            EXPECT_NE(m.text.find(": "), std::string::npos) << m.text;
        }

        // Snapshot paths are relative to the scratch folder, so a bot's files are listed as
        // "root/Kyle/scripts/Kyle.bot".
        const std::string folder = "root/" + c.name;
        // First direction: what was there must still be there, with the same bytes. A refused or
        // failed run gets no exception, not even inside the bot's folder.
        for (const auto& [path, bytes] : before) {
            const auto it = after.find(path);
            if (c.expect == Expect::Created && isWithin(path, folder)) {
                // Inside the bot folder only the final files change and working files go.
                const bool mayChange =
                    path.ends_with(".jkb") || path.ends_with(".bot") || path.ends_with(".vantrel-new");
                // With the name Stuff, for example, an old "root/Stuff/botfiles/Stuff.jkb" would
                // be passed over here, while "root/Stuff/keep.txt" goes on to the comparison.
                if (mayChange) continue;
            }
            // Has to stop the test, since the next line reads through the iterator.
            ASSERT_NE(it, after.end()) << path << " is gone";
            EXPECT_EQ(it->second, bytes) << path << " changed";
        }
        // Second direction: what is new. Only a created bot may add anything, and only in its own
        // folder.
        for (const auto& [path, bytes] : after) {
            if (before.count(path)) continue;
            EXPECT_NE(c.expect, Expect::Refused) << path << " appeared";
            EXPECT_TRUE(isWithin(path, folder)) << path << " appeared outside the bot folder";
            EXPECT_NE(c.expect, Expect::Failed) << path << ": a failed run leaves nothing, not even a folder";
        }
        if (c.expect == Expect::Created) {
            const std::string jkb = folder + "/botfiles/" + c.name + ".jkb";
            const std::string bot = folder + "/scripts/" + c.name + ".bot";
            // Limits the additions to five paths: the bot folder, its two subfolders and the two
            // files. A lock, record or second name left behind fails here.
            for (const auto& [path, bytes] : after) {
                if (!isWithin(path, folder) || before.count(path)) continue;
                EXPECT_TRUE(path == folder || path == folder + "/botfiles" || path == folder + "/scripts" ||
                            path == jkb || path == bot)
                    << path;
            }
            // The loop above skips paths that were there before the run, so a stale working file
            // that stayed would pass it; these two checks catch that.
            EXPECT_FALSE(after.count(folder + "/botfiles/" + c.name + ".vantrel-new"));
            EXPECT_FALSE(after.count(folder + "/scripts/" + c.name + ".vantrel-new"));
            expectGameReadsBot(root / fromUtf8(c.name), c.name);
        }
    }
}

// Every step of a run fails in turn, while an earlier bot of the same name is on the disk. A run
// that fails leaves the earlier pair exactly as it was, whatever step failed; one that gets through
// leaves the new pair.
TEST(Hostile, EveryStepFailingInTurnKeepsTheEarlierBot) {
    // Each error goes through the full sweep of calls, and its text must come back in the message.
    const std::errc errors[] = {std::errc::no_space_on_device, std::errc::io_error,
                                std::errc::read_only_file_system};
    for (const std::errc error : errors) {
        const std::string reason = systemText(error);
        bool finished = false;
        // How many calls a run makes is not known beforehand, so the number of the failing call
        // rises until a run ends without reaching it. If a run made 40 calls, number 41 would be
        // the one that ends the loop.
        for (int call = 1; !finished; ++call) {
            SCOPED_TRACE(reason + " at call " + std::to_string(call));
            // Keeps the loop from going on forever should no run get through.
            ASSERT_LE(call, 100);
            TempFolder scratch;
            const fs::path root = scratch.path() / "root";
            fs::create_directory(root);
            // The earlier bot is given values other than the defaults, so that its files can be
            // told from those of the new run. With equal content, a kept file and a replaced one
            // would look the same.
            BotDefinition earlier = BotDefinition::defaults("Kyle");
            earlier.general[0] = "100";
            earlier.other.model = "Jan";
            ASSERT_EQ(createReal(earlier, root).result, CreateResult::Created);
            const Snapshot before = snapshot(scratch.path());

            // Step::Any counts calls of every kind together, so the sweep covers folders, writes,
            // renames and removals alike.
            FaultyFileSystem files(Step::Any, call, error);
            const Outcome run = createBot(BotDefinition::defaults("Kyle"), root, files);
            const Snapshot after = snapshot(scratch.path());
            ASSERT_EQ(run.messages.size(), 1u);
            // The earlier files' second names and their record go once the run is through; what will
            // not is left for the next Create to delete, and the run still counts as done.
            const FsCall& failed = files.calls[std::min<std::size_t>(call, files.calls.size()) - 1];
            // The prefix ends in a dot, so ".vantrel-record.vantrel-new" matches but a plain
            // ".vantrel-record" does not. Were the removal of the plain one to fail, the run would
            // have to count as failed and leave the earlier bot.
            const bool keptFileStays =
                failed.step == Step::Remove && (failed.path.extension() == ".vantrel-old" ||
                                                utf8(failed.path.filename()).starts_with(".vantrel-record."));
            if (!files.faulted() || keptFileStays) {
                EXPECT_EQ(run.result, CreateResult::Created);
                EXPECT_GT(call, 20); // each earlier call failed: folders, lock, two working files, renames
                // Only a run that met no failure ends the sweep; one that merely left a file to
                // delete later goes on to the next call.
                finished = !files.faulted();
            } else {
                EXPECT_EQ(run.result, CreateResult::Failed);
                EXPECT_EQ(run.messages[0].icon, Icon::Critical);
                EXPECT_EQ(run.messages[0].text.rfind("Could not ", 0), 0u);
                EXPECT_NE(run.messages[0].text.find(": " + reason), std::string::npos)
                    << run.messages[0].text;
                // Compares the whole tree at once: no file changed, missing or added, which also
                // rules out working files and second names.
                EXPECT_EQ(after, before);
                continue;
            }

            for (const auto& [path, bytes] : after) {
                EXPECT_FALSE(path.ends_with(".vantrel-new")) << path << " left behind";
                // The leftover names are tolerated only in a run whose failing call was the
                // removal of such a file.
                EXPECT_TRUE((!path.ends_with(".vantrel-old") && !path.ends_with(".vantrel-record")) ||
                            keptFileStays)
                    << path << " left behind";
                if (!path.ends_with(".jkb") && !path.ends_with(".bot")) continue;
                ASSERT_TRUE(before.count(path)) << path;
                // Both files must be new. One new file beside an old one would be a mixed pair,
                // which is as wrong as losing the bot.
                EXPECT_NE(bytes, before.at(path)) << path;
                if (path.ends_with(".jkb")) {
                    // 700 comes from the defaults of the new bot, while the earlier one was made
                    // with general[0] at 100. A snapshot has no bytes for a folder, hence
                    // value_or.
                    EXPECT_EQ(game::readPersonality(bytes.value_or("")).generalInt("reflex"), 700);
                }
            }
        }
    }
}

// Very long values are refused at once, and nothing is written: the game would refuse such a file or
// turn its chat off.
TEST(Hostile, HugeValues) {
    TempFolder scratch;
    BotDefinition d = BotDefinition::defaults("Big");
    // 8 << 20 is 8388608, the count the message must give. The number below has 1 << 20, or
    // 1048576, digits, so two values are far too long and the message has to name the longer.
    d.other.chat[0] = std::string(8 << 20, 'x');
    d.general[0] = std::string(1 << 20, '7');
    Outcome run = createReal(d, scratch.path());
    ASSERT_EQ(run.result, CreateResult::Refused);
    ASSERT_EQ(run.messages.size(), 1u);
    // A reference into run, so it must not be read after run is assigned again further down.
    const std::string& text = run.messages[0].text;
    EXPECT_EQ(text.rfind("The personality file would take ", 0), 0u) << text;
    EXPECT_TRUE(
        text.ends_with("; the game loads none of 131072 or more. Shorten \"Say when you die...\" (8388608 "
                       "characters) and create the bot again."))
        << text;

    BotDefinition chatty = BotDefinition::defaults("Chatty");
    // This entry alone is as long as the chat limit. The refusal must speak of the chat here and
    // not of the file's size, as the first one does.
    chatty.other.chat[8] = std::string(game::kChatLimit, 'y');
    run = createReal(chatty, scratch.path());
    ASSERT_EQ(run.result, CreateResult::Refused);
    EXPECT_EQ(run.messages.at(0).text.rfind("The chat would take 8", 0), 0u);
    // Both runs used this folder as their root, so one check covers both refusals: not even an
    // empty bot folder may remain.
    EXPECT_TRUE(fs::is_empty(scratch.path()));
}

} // namespace
} // namespace vantrel::hostile
