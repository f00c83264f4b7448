// Create on the real file system, as an attacker or an unlucky user meets it: links at every path
// the command writes, a final file that cannot be replaced, a second Create of the same bot in
// another process, and a process that dies at any moment of a run.

#include "create_test_support.h"

#include <chrono>
#include <thread>

#ifndef _WIN32
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace vantrel::test {
namespace {

const std::set<std::string> kPairTree = {"Kyle", "Kyle/botfiles", "Kyle/botfiles/Kyle.jkb", "Kyle/scripts",
                                         "Kyle/scripts/Kyle.bot"};

enum class Pair { Earlier, New, Mixed, Other };

// The record Create keeps in the bot folder while it replaces the files (its name holds it).
fs::path recordIn(const fs::path& folder) {
    for (const auto& e : fs::directory_iterator(folder))
        if (utf8(e.path().filename()).starts_with(".vantrel-record.")) return e.path();
    return folder / ".vantrel-record (none)";
}

std::string asSentence(const std::string& text) {
    return text.ends_with('.') ? text : text + ".";
}

// Long enough that the second of two Creates always outwaits the first, however slow the disk's
// syncs are on a loaded machine: the race test is about the files, not about giving up.
constexpr std::chrono::milliseconds kPatient{60000};

class CreateOnDisk : public CreateFixture {
protected:
    // The earlier bot (the defaults) on the disk; the runs under test write the typical road.
    void earlierBot() {
        fs::remove_all(at("Kyle"));
        RealFileSystem real;
        ASSERT_EQ(create(kyleDefaults(), real), CreateResult::Created);
        messages.shown.clear();
    }

    // Which bot each final file holds; a missing or partial file is Other.
    Pair pairOnDisk() const {
        const auto which = [&](const char* path, const char* earlier, const char* fresh) {
            if (fs::symlink_status(at(path)).type() != fs::file_type::regular) return 0;
            const std::string bytes = read(path);
            return bytes == fixture(earlier) ? 1 : bytes == fixture(fresh) ? 2 : 0;
        };
        const int jkb = which("Kyle/botfiles/Kyle.jkb", "kyle_defaults.jkb", "kyle_road.jkb");
        const int bot = which("Kyle/scripts/Kyle.bot", "kyle_defaults.bot", "kyle_road.bot");
        if (jkb == 1 && bot == 1) return Pair::Earlier;
        if (jkb == 2 && bot == 2) return Pair::New;
        if (jkb == 2 && bot == 1) return Pair::Mixed;
        return Pair::Other;
    }

    std::string p(const std::string& relative) const { return shownPath(at(relative)); }
};

TEST_F(CreateOnDisk, NoLinkIsFollowedAtAWorkingOrFinalFile) {
    if (!canMakeLinks()) GTEST_SKIP() << "this system makes no symbolic links for us";
    const char* places[] = {"Kyle/botfiles/Kyle.vantrel-new", "Kyle/scripts/Kyle.vantrel-new",
                            "Kyle/botfiles/Kyle.jkb",         "Kyle/scripts/Kyle.bot",
                            "Kyle/botfiles/Kyle.vantrel-old", "Kyle/scripts/Kyle.vantrel-old"};
    for (const char* place : places)
        for (const bool dangling : {true, false}) {
            SCOPED_TRACE(std::string(place) + (dangling ? ", dangling link" : ", link to a file"));
            earlierBot();
            TempFolder outside;
            const fs::path target = outside.path() / "target";
            if (!dangling) writeBytes(target, "not Vantrel's");
            fs::remove(at(place));
            fs::create_symlink(target, at(place));

            EXPECT_EQ(create(kyleRoad(), files), CreateResult::Created);
            EXPECT_EQ(messages.shown, onlyOk("Kyle"));
            EXPECT_EQ(pairOnDisk(), Pair::New); // regular files, not links
            EXPECT_EQ(listTree(root.path()), kPairTree);
            if (dangling)
                EXPECT_FALSE(fs::exists(fs::symlink_status(target)));
            else
                EXPECT_EQ(readBytes(target), "not Vantrel's");
            EXPECT_EQ(listTree(outside.path()),
                      dangling ? std::set<std::string>{} : std::set<std::string>{"target"});
        }
}

// A read-only earlier file is replaced; a Create that fails puts it back read-only.
TEST_F(CreateOnDisk, AReadOnlyFileIsReplacedAndPutBackReadOnly) {
    const auto readOnly = [&](const char* relative) {
        return (fs::status(at(relative)).permissions() & fs::perms::owner_write) == fs::perms::none;
    };
    earlierBot();
    const Snapshot before = snapshot(root.path());
    fs::permissions(at("Kyle/scripts/Kyle.bot"),
                    fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    ASSERT_TRUE(readOnly("Kyle/scripts/Kyle.bot"));
    FaultyFileSystem failing(Step::SyncFolder, 4, std::errc::io_error);
    EXPECT_EQ(create(kyleRoad(), failing), CreateResult::Failed);
    EXPECT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(snapshot(root.path()), before);
    EXPECT_TRUE(readOnly("Kyle/scripts/Kyle.bot"));

    messages.shown.clear();
    EXPECT_EQ(create(kyleRoad(), files), CreateResult::Created);
    EXPECT_EQ(messages.shown, onlyOk("Kyle"));
    EXPECT_EQ(pairOnDisk(), Pair::New);
    EXPECT_EQ(listTree(root.path()), kPairTree);
}

// Another program puts a link at a kept file's name while a Create that fails is at work: the link
// is never put back, and the message says the new file stays.
TEST_F(CreateOnDisk, AKeptFileReplacedMeanwhileIsNeverPutBack) {
    if (!canMakeLinks()) GTEST_SKIP() << "this system makes no symbolic links for us";
    earlierBot();
    TempFolder outside;
    const fs::path target = outside.path() / "target";
    writeBytes(target, "not Vantrel's");
    // The folder sync after the second rename fails; just before it, the link goes in.
    FaultyFileSystem failing(Step::SyncFolder, 4, std::errc::io_error);
    int syncs = 0;
    failing.onCall = [&](const FsCall& c) {
        if (c.step != Step::SyncFolder || ++syncs != 4) return;
        fs::remove(at("Kyle/botfiles/Kyle.vantrel-old"));
        fs::create_symlink(target, at("Kyle/botfiles/Kyle.vantrel-old"));
    };
    EXPECT_EQ(create(kyleRoad(), failing), CreateResult::Failed);
    EXPECT_EQ(messages.shown,
              (std::vector{Message{
                  "Could not save the folder " + p("Kyle/scripts") + ": " + systemText(std::errc::io_error) +
                      "\r\nThe earlier file " + p("Kyle/botfiles/Kyle.jkb") +
                      " could not be put back: Kyle.vantrel-old beside it is no longer the file "
                      "this Create kept, so the new file stays.",
                  Icon::Critical, "Vantrel"}}));
    EXPECT_EQ(pairOnDisk(), Pair::Mixed); // whole files: the new personality, the earlier roster entry
    EXPECT_EQ(readBytes(target), "not Vantrel's");

    messages.shown.clear();
    EXPECT_EQ(create(kyleRoad(), files), CreateResult::Created);
    EXPECT_EQ(messages.shown, onlyOk("Kyle"));
    EXPECT_EQ(pairOnDisk(), Pair::New);
    EXPECT_EQ(listTree(root.path()), kPairTree);
    EXPECT_EQ(listTree(outside.path()), std::set<std::string>{"target"});
}

TEST_F(CreateOnDisk, FoldersTheUserMadeIntoLinksAreUsedAsTheyAre) {
    if (!canMakeLinks()) GTEST_SKIP() << "this system makes no symbolic links for us";
    TempFolder elsewhere;
    fs::create_directories(elsewhere.path() / "bf");
    fs::create_directories(at("Kyle"));
    fs::create_directory_symlink(elsewhere.path() / "bf", at("Kyle/botfiles"));
    EXPECT_EQ(create(kyleRoad(), files), CreateResult::Created);
    EXPECT_EQ(messages.shown, onlyOk("Kyle"));
    EXPECT_TRUE(fs::is_symlink(at("Kyle/botfiles")));
    EXPECT_EQ(readBytes(elsewhere.path() / "bf" / "Kyle.jkb"), fixture("kyle_road.jkb"));
    EXPECT_EQ(listTree(elsewhere.path()), (std::set<std::string>{"bf", "bf/Kyle.jkb"}));

    // A link where a folder must be that leads nowhere is no folder: nothing is made through it.
    fs::remove_all(at("Kyle"));
    fs::create_directories(at("Kyle"));
    fs::create_symlink(elsewhere.path() / "none", at("Kyle/scripts"));
    messages.shown.clear();
    EXPECT_EQ(create(kyleRoad(), files), CreateResult::Failed);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text,
              "Could not create the folder " + p("Kyle/scripts") +
                  ": a link that leads to no folder is there, where a folder belongs.\r\n"
                  "Move or delete that link and create the bot again.");
    EXPECT_FALSE(fs::exists(elsewhere.path() / "none"));
    EXPECT_EQ(listTree(root.path()), (std::set<std::string>{"Kyle", "Kyle/scripts"}));
}

// Past Windows' old limit of 260 characters for a whole path: the bot is written all the same.
TEST_F(CreateOnDisk, AFolderPathLongerThan260Characters) {
    fs::path deep = root.path();
    for (int i = 0; i < 6; ++i)
        deep /= std::string(50, static_cast<char>('a' + i));
    fs::create_directories(deep);
    ASSERT_GT(utf8(deep / "Kyle/botfiles/Kyle.jkb").size(), 300u);
    TestBotSource source(kyleRoad());
    EXPECT_EQ(CreateBot(source, {messages, files, deep, std::string(kContact)}), CreateResult::Created);
    EXPECT_EQ(messages.shown, onlyOk("Kyle"));
    EXPECT_EQ(readBytes(deep / "Kyle/botfiles/Kyle.jkb"), fixture("kyle_road.jkb"));
    EXPECT_EQ(readBytes(deep / "Kyle/scripts/Kyle.bot"), fixture("kyle_road.bot"));
}

// Files of the user's at names a player may choose beside the bot's (a backup, notes) are never
// deleted, changed or put back, by a first Create, a Create again or one that fails.
TEST_F(CreateOnDisk, TheUsersFilesBesideTheBotsAreNeverTouched) {
    const char* names[] = {"Kyle/botfiles/Kyle.old", "Kyle/botfiles/Kyle.txt", "Kyle/botfiles/Kyle.tmp",
                           "Kyle/botfiles/kyle.old", "Kyle/botfiles/KYLE.TXT", "Kyle/scripts/Kyle.old",
                           "Kyle/scripts/Kyle.txt",  "Kyle/scripts/Kyle.tmp",  "Kyle/.vantrel-kept",
                           "Kyle/.vantrel-kept.txt", "Kyle/.vantrel-create"};
    const auto plant = [&] {
        fs::create_directories(at("Kyle/botfiles"));
        fs::create_directories(at("Kyle/scripts"));
        for (const char* name : names)
            writeBytes(at(name), std::string("mine: ") + name);
    };
    const auto unchanged = [&] {
        for (const char* name : names) {
            SCOPED_TRACE(name);
            ASSERT_TRUE(fs::is_regular_file(fs::symlink_status(at(name))));
            // On a file system that ignores case, a name and its variant are one file: the later write.
            const std::string bytes = read(name);
            EXPECT_TRUE(bytes.starts_with("mine: ")) << bytes;
        }
    };
    plant();
    const Snapshot planted = snapshot(root.path());
    EXPECT_EQ(create(kyleDefaults(), files), CreateResult::Created);
    EXPECT_EQ(messages.shown, onlyOk("Kyle"));
    unchanged();
    messages.shown.clear();
    EXPECT_EQ(create(kyleRoad(), files), CreateResult::Created);
    EXPECT_EQ(messages.shown, onlyOk("Kyle"));
    EXPECT_EQ(pairOnDisk(), Pair::New);
    unchanged();
    messages.shown.clear();
    const Snapshot before = snapshot(root.path());
    FaultyFileSystem full(Step::Write, 1, std::errc::no_space_on_device);
    EXPECT_EQ(create(kyleDefaults(), full), CreateResult::Failed);
    EXPECT_EQ(snapshot(root.path()), before);
    unchanged();
    for (const auto& c : files.calls) {
        if (c.step != Step::Remove && c.step != Step::Rename) continue;
        for (const char* name : names) {
            EXPECT_NE(c.path, at(name)) << stepName(c.step) << " of " << name;
        }
    }
    EXPECT_EQ(planted.size() + 2, before.size()); // the pair, nothing else
}

// A record the run could not delete is named after "OK!", and once the user has edited one of the
// files it speaks for nothing: a later Create that fails leaves both files as they are.
TEST_F(CreateOnDisk, ARecordLeftBehindIsNamedAndOutlivesNoHandEdit) {
    for (const bool earlier : {true, false}) {
        SCOPED_TRACE(earlier ? "over an earlier bot" : "a new bot");
        fs::remove_all(at("Kyle"));
        if (earlier) earlierBot();
        messages.shown.clear();
        FaultyFileSystem recordStays(Step::Remove, 1, std::errc::io_error);
        EXPECT_EQ(create(kyleRoad(), recordStays), CreateResult::Created);
        const fs::path record = recordIn(at("Kyle"));
        EXPECT_EQ(messages.shown,
                  (std::vector{Message{okMessage("Kyle") + "\r\n" + shownPath(record) +
                                           " is left behind: it could not be deleted (" +
                                           systemText(std::errc::io_error) +
                                           ").\r\nDelete what is left before you zip the folders.",
                                       Icon::Information, "Vantrel"}}));
        EXPECT_EQ(pairOnDisk(), Pair::New);
        EXPECT_FALSE(fs::exists(at("Kyle/botfiles/Kyle.vantrel-old")));
        ASSERT_TRUE(fs::exists(record));

        writeBytes(at("Kyle/scripts/Kyle.bot"), "edited by hand\r\n");
        messages.shown.clear();
        FaultyFileSystem full(Step::Write, 1, std::errc::no_space_on_device);
        EXPECT_EQ(create(kyleDefaults(), full), CreateResult::Failed);
        EXPECT_EQ(messages.shown,
                  (std::vector{Message{"Could not write the file " + p("Kyle/botfiles/Kyle.jkb") + ": " +
                                           asSentence(systemText(std::errc::no_space_on_device)) +
                                           "\r\nFree some space on the drive and create the bot again.",
                                       Icon::Critical, "Vantrel"}}));
        EXPECT_EQ(read("Kyle/botfiles/Kyle.jkb"), fixture("kyle_road.jkb"));
        EXPECT_EQ(read("Kyle/scripts/Kyle.bot"), "edited by hand\r\n");
        EXPECT_EQ(listTree(root.path()), kPairTree);
    }
}

// A kept file that cannot be deleted once the pair is in is named after "OK!" too.
TEST_F(CreateOnDisk, AKeptFileLeftBehindIsNamed) {
    earlierBot();
    FaultyFileSystem keptStays(Step::Remove, 3, std::errc::io_error);
    EXPECT_EQ(create(kyleRoad(), keptStays), CreateResult::Created);
    EXPECT_EQ(messages.shown,
              (std::vector{Message{okMessage("Kyle") + "\r\n" + p("Kyle/scripts/Kyle.vantrel-old") +
                                       " is left behind: it could not be deleted (" +
                                       systemText(std::errc::io_error) +
                                       ").\r\nDelete what is left before you zip the folders.",
                                   Icon::Information, "Vantrel"}}));
    EXPECT_EQ(pairOnDisk(), Pair::New);
    messages.shown.clear();
    EXPECT_EQ(create(kyleRoad(), files), CreateResult::Created);
    EXPECT_EQ(messages.shown, onlyOk("Kyle"));
    EXPECT_EQ(listTree(root.path()), kPairTree);
}

// Another program puts something at a working name between its close and its rename: what the rename
// then gives the final name is not the file Create wrote, so Create fails and puts the earlier pair
// back. A link never becomes the bot's file.
TEST_F(CreateOnDisk, WhatIsSwappedInBeforeTheRenameIsNeverMadeFinal) {
    TempFolder outside;
    const fs::path target = outside.path() / "target";
    writeBytes(target, "not Vantrel's");
    for (const bool link : {false, true})
        for (const char* working : {"Kyle/botfiles/Kyle.vantrel-new", "Kyle/scripts/Kyle.vantrel-new"})
            for (const bool earlier : {true, false}) {
                if (link && !canMakeLinks()) continue;
                SCOPED_TRACE(std::string(working) + (link ? ", a link" : ", another file") +
                             (earlier ? ", over an earlier bot" : ", a new bot"));
                fs::remove_all(at("Kyle"));
                if (earlier) earlierBot();
                messages.shown.clear();
                FaultyFileSystem swapping;
                swapping.onCall = [&](const FsCall& c) {
                    if (c.step != Step::Rename || c.path != at(working)) return;
                    fs::remove(c.path);
                    if (link)
                        fs::create_symlink(target, c.path);
                    else
                        writeBytes(c.path, "someone else's");
                };
                EXPECT_EQ(create(kyleRoad(), swapping), CreateResult::Failed);
                const std::string final =
                    std::string(working).substr(0, std::string(working).rfind('.')) +
                    (std::string(working).find("botfiles") != std::string::npos ? ".jkb" : ".bot");
                EXPECT_EQ(
                    messages.shown,
                    (std::vector{Message{"Could not replace the file " + p(final) +
                                             ": another program put something else in its place while "
                                             "Create wrote it.\r\nCreate the bot again.\r\nThe bot's files "
                                             "are as they were before this Create.",
                                         Icon::Critical, "Vantrel"}}));
                if (earlier) {
                    EXPECT_EQ(pairOnDisk(), Pair::Earlier);
                    EXPECT_EQ(listTree(root.path()), kPairTree);
                } else {
                    EXPECT_EQ(listTree(root.path()), std::set<std::string>{});
                }
                EXPECT_EQ(readBytes(target), "not Vantrel's");
                EXPECT_EQ(listTree(outside.path()), std::set<std::string>{"target"});
            }
}

// A name pasted far past what the game has room for is refused from its length before anything else
// of the bot is read (which would load the Other options with copies of it).
TEST_F(CreateOnDisk, AHugeNameIsRefusedBeforeAnythingIsRead) {
    for (const std::size_t length : {std::size_t{116}, std::size_t{64} << 20}) {
        SCOPED_TRACE(length);
        messages.shown.clear();
        TestBotSource source(BotDefinition{});
        source.def.botName = std::string(length, 'K');
        EXPECT_EQ(CreateBot(source, {messages, files, root.path(), std::string(kContact)}),
                  CreateResult::Refused);
        EXPECT_EQ(source.definitionCalls, 0);
        EXPECT_EQ(messages.shown,
                  (std::vector{Message{"\"Bot name\" is " + std::to_string(length) +
                                           " characters long; the game has room for 115 and would "
                                           "write past its memory (a server may crash). Shorten "
                                           "the name and create the bot again.",
                                       Icon::Critical, "Vantrel"}}));
        EXPECT_TRUE(files.calls.empty());
    }
    TestBotSource fits(BotDefinition::defaults(std::string(115, 'K')));
    messages.shown.clear();
    CreateBot(fits, {messages, files, root.path(), std::string(kContact)});
    EXPECT_EQ(fits.definitionCalls, 1);
}

#ifdef _WIN32

// Windows: a program holding the earlier file open keeps it from being replaced, whatever it lets
// others do with it; the message says so before anything is made, and the next Create goes through.
TEST_F(CreateOnDisk, AFileHeldOpenIsInUseWhateverItsSharing) {
    for (const DWORD sharing :
         {DWORD{0}, DWORD{FILE_SHARE_READ}, DWORD{FILE_SHARE_READ | FILE_SHARE_WRITE}}) {
        SCOPED_TRACE(sharing);
        earlierBot();
        const Snapshot before = snapshot(root.path());
        const HANDLE h = ::CreateFileW(at("Kyle/scripts/Kyle.bot").c_str(), GENERIC_READ, sharing, nullptr,
                                       OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(h, INVALID_HANDLE_VALUE);
        EXPECT_EQ(create(kyleRoad(), files), CreateResult::Failed);
        ::CloseHandle(h);
        EXPECT_EQ(
            messages.shown,
            (std::vector{Message{"Could not replace the file " + p("Kyle/scripts/Kyle.bot") +
                                     ": it is in use by another program.\r\nClose it in that program and "
                                     "create the bot again.",
                                 Icon::Critical, "Vantrel"}}));
        EXPECT_EQ(snapshot(root.path()), before);
        messages.shown.clear();
        EXPECT_EQ(create(kyleRoad(), files), CreateResult::Created);
        EXPECT_EQ(messages.shown, onlyOk("Kyle"));
        EXPECT_EQ(listTree(root.path()), kPairTree);
    }
}

// A lock file a power cut left, then made read-only (copied, or "attrib +r /s"), is the program's own:
// Create takes it at once, and it goes with the lock.
TEST_F(CreateOnDisk, AReadOnlyLockFileLeftBehindIsTaken) {
    earlierBot();
    const fs::path lockFile = at("Kyle/.vantrel-create.lock");
    writeBytes(lockFile, "");
    ASSERT_TRUE(::SetFileAttributesW(lockFile.c_str(), FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN));
    TestBotSource source(kyleRoad());
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(
        CreateBot(source, {messages, files, root.path(), std::string(kContact), std::chrono::seconds(30)}),
        CreateResult::Created);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(20));
    EXPECT_EQ(messages.shown, onlyOk("Kyle"));
    EXPECT_EQ(pairOnDisk(), Pair::New);
    EXPECT_EQ(listTree(root.path()), kPairTree);
}

TEST_F(CreateOnDisk, AFolderAtTheLockFilesNameIsSaidAsSuch) {
    earlierBot();
    fs::create_directory(at("Kyle/.vantrel-create.lock"));
    EXPECT_EQ(create(kyleRoad(), files), CreateResult::Failed);
    EXPECT_EQ(
        messages.shown,
        (std::vector{Message{"Could not lock the folder " + p("Kyle") +
                                 ": a folder named .vantrel-create.lock is in it, where Create keeps a file "
                                 "of its own.\r\nMove or rename that folder and create the bot again.",
                             Icon::Critical, "Vantrel"}}));
    EXPECT_EQ(pairOnDisk(), Pair::Earlier);
}

#endif

#ifndef _WIN32

// Sets or clears an inode flag: immutable stops even root from replacing the file; append-only lets
// a folder take new entries but none be deleted or renamed. False where the process or the file
// system cannot.
bool setFlag(const fs::path& p, int flag, bool on) {
    const int fd = ::open(p.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    int flags = 0;
    bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    flags = on ? flags | flag : flags & ~flag;
    ok = ok && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    ::close(fd);
    return ok;
}

bool setImmutable(const fs::path& p, bool on) {
    return setFlag(p, FS_IMMUTABLE_FL, on);
}

// A folder that takes the new files but lets none go: the message says what is left, and why.
TEST_F(CreateOnDisk, AnAppendOnlyFolderLeavesFilesTheMessageNames) {
    earlierBot();
    if (!setFlag(at("Kyle/scripts"), FS_APPEND_FL, true)) GTEST_SKIP() << "no append-only folders here";
    EXPECT_EQ(create(kyleRoad(), files), CreateResult::Failed);
    ASSERT_TRUE(setFlag(at("Kyle/scripts"), FS_APPEND_FL, false));
    const std::string denied = systemText(std::errc::operation_not_permitted);
    EXPECT_EQ(messages.shown,
              (std::vector{Message{
                  "Could not replace the file " + p("Kyle/scripts/Kyle.bot") + ": " + denied +
                      ".\r\nMove the program's folder to one you can write to and create the bot "
                      "again.\r\nThe bot's files are as they were before this Create.\r\n" +
                      p("Kyle/scripts/Kyle.vantrel-new") + " is left behind: it could not be deleted (" +
                      denied + ").\r\n" + p("Kyle/scripts/Kyle.vantrel-old") +
                      " is left behind: it could not be deleted (" + denied + ").",
                  Icon::Critical, "Vantrel"}}));
    EXPECT_EQ(pairOnDisk(), Pair::Earlier);

    // The next Create clears them and goes through.
    messages.shown.clear();
    EXPECT_EQ(create(kyleRoad(), files), CreateResult::Created);
    EXPECT_EQ(messages.shown, onlyOk("Kyle"));
    EXPECT_EQ(listTree(root.path()), kPairTree);
}

TEST_F(CreateOnDisk, AnUnchangeableRosterFilePutsTheEarlierPairBack) {
    earlierBot();
    const Snapshot before = snapshot(root.path());
    RealFileSystem real;
    // The third rename, after the record's and the personality file's.
    FaultyFileSystem refusesRename(Step::Rename, 3, std::errc::operation_not_permitted);
    const bool immutable = setImmutable(at("Kyle/scripts/Kyle.bot"), true);
    EXPECT_EQ(create(kyleRoad(), immutable ? static_cast<FileSystem&>(real) : refusesRename),
              CreateResult::Failed);
    if (immutable) {
        ASSERT_TRUE(setImmutable(at("Kyle/scripts/Kyle.bot"), false));
    }
    EXPECT_EQ(messages.shown,
              (std::vector{
                  Message{"Could not replace the file " + p("Kyle/scripts/Kyle.bot") +
                              ": Operation not permitted.\r\nMove the program's folder to one you can write "
                              "to and create the bot again.\r\nThe bot's files are as they were before "
                              "this Create.",
                          Icon::Critical, "Vantrel"}}));
    EXPECT_EQ(snapshot(root.path()), before);
}

TEST_F(CreateOnDisk, ASecondCreateOfTheSameBotWaitsForTheFirstThenGivesUp) {
    earlierBot();
    const Snapshot before = snapshot(root.path());
    RealFileSystem real;
    std::error_code ec;
    auto held = real.lockFolder(at("Kyle"), ec); // another Create at work
    ASSERT_TRUE(held) << ec.message();
    TestBotSource source(kyleRoad());
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(CreateBot(source,
                        {messages, files, root.path(), std::string(kContact), std::chrono::milliseconds(60)}),
              CreateResult::Failed);
    EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(60));
    EXPECT_EQ(
        messages.shown,
        (std::vector{Message{"Another Create of Kyle is running. Create the bot again when it has ended.",
                             Icon::Critical, "Vantrel"}}));
    EXPECT_EQ(snapshot(root.path()), before);

    // When the other ends while this one waits, this one goes on.
    messages.shown.clear();
    std::thread other([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        held.reset();
    });
    EXPECT_EQ(
        CreateBot(source, {messages, files, root.path(), std::string(kContact), std::chrono::seconds(10)}),
        CreateResult::Created);
    other.join();
    EXPECT_EQ(messages.shown, onlyOk("Kyle"));
    EXPECT_EQ(pairOnDisk(), Pair::New);
    EXPECT_EQ(listTree(root.path()), kPairTree);
}

// Runs `run` in a child process; returns its exit status, or -1 when it did not exit.
template <class Run> int inChild(Run run) {
    const pid_t pid = ::fork();
    if (pid == 0) ::_exit(run());
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Two or four copies of the program creating the same bot at once.
TEST_F(CreateOnDisk, ProcessesCreatingTheSameBotTakeTurns) {
    for (const int processes : {2, 4})
        for (int round = 0; round < 24 / processes * 2; ++round) {
            SCOPED_TRACE(std::to_string(processes) + " processes, round " + std::to_string(round));
            if (round % 2)
                earlierBot();
            else
                fs::remove_all(at("Kyle"));
            int go[2], told[2];
            ASSERT_EQ(::pipe(go), 0);
            ASSERT_EQ(::pipe(told), 0);
            std::vector<pid_t> pids;
            for (int i = 0; i < processes; ++i) {
                const pid_t pid = ::fork();
                if (pid == 0) {
                    char c;
                    ::close(go[1]);
                    if (::read(go[0], &c, 1) != 1) ::_exit(2);
                    RecordingMessages shown;
                    RealFileSystem real;
                    TestBotSource source(i % 2 == 0 ? kyleDefaults() : kyleRoad());
                    const bool ok = CreateBot(source, {shown, real, root.path(), std::string(kContact),
                                                       kPatient}) == CreateResult::Created &&
                                    shown.shown == onlyOk("Kyle");
                    const char answer = static_cast<char>((ok ? 'A' : 'a') + i);
                    ::_exit(::write(told[1], &answer, 1) == 1 ? 0 : 2);
                }
                pids.push_back(pid);
            }
            ::close(go[0]);
            ::close(told[1]);
            // All start at once.
            ASSERT_EQ(::write(go[1], "gggg", static_cast<std::size_t>(processes)), processes);
            ::close(go[1]);
            std::string answers;
            char answer;
            while (answers.size() < static_cast<std::size_t>(processes) && ::read(told[0], &answer, 1) == 1)
                answers += answer;
            ::close(told[0]);
            for (const pid_t pid : pids)
                ::waitpid(pid, nullptr, 0);
            std::sort(answers.begin(), answers.end());
            // Each said "OK!": each waited for the one before and wrote its whole pair after it.
            EXPECT_EQ(answers, std::string("ABCD").substr(0, static_cast<std::size_t>(processes)));
            const Pair pair = pairOnDisk();
            EXPECT_TRUE(pair == Pair::Earlier || pair == Pair::New) << static_cast<int>(pair);
            EXPECT_EQ(listTree(root.path()), kPairTree);
        }
}

TEST_F(CreateOnDisk, ACrashAnywhereLeavesWholeFilesAndTheNextCreateMendsThem) {
    // One clean run gives the calls a run makes, and where its two renames are.
    earlierBot();
    FaultyFileSystem counting;
    ASSERT_EQ(create(kyleRoad(), counting), CreateResult::Created);
    const auto& calls = counting.calls;
    const auto renameOf = [&](const char* to) {
        for (std::size_t i = 0; i < calls.size(); ++i)
            if (calls[i].step == Step::Rename && calls[i].to == at(to)) return static_cast<int>(i) + 1;
        return 0;
    };
    const int jkbRenamed = renameOf("Kyle/botfiles/Kyle.jkb"), botRenamed = renameOf("Kyle/scripts/Kyle.bot");
    ASSERT_GT(jkbRenamed, 0);
    ASSERT_GT(botRenamed, jkbRenamed);

    for (int call = 1; call <= static_cast<int>(calls.size()); ++call) {
        SCOPED_TRACE("killed after call " + std::to_string(call) + ", " +
                     std::string(stepName(calls[static_cast<std::size_t>(call) - 1].step)));
        earlierBot();
        const int status = inChild([&] {
            FaultyFileSystem dies;
            dies.crashAfter(call);
            RecordingMessages shown;
            TestBotSource source(kyleRoad());
            CreateBot(source, {shown, dies, root.path(), std::string(kContact)});
            return 0;
        });
        ASSERT_EQ(status, kCrashed);
        // Each final file is whole; only between the two renames is the pair mixed.
        const Pair pair = pairOnDisk();
        if (call < jkbRenamed)
            EXPECT_EQ(pair, Pair::Earlier);
        else if (call < botRenamed)
            EXPECT_EQ(pair, Pair::Mixed);
        else
            EXPECT_EQ(pair, Pair::New);

        if (pair == Pair::Mixed) {
            // A next Create that fails still leaves a pair: the earlier one, mended.
            FaultyFileSystem failing(Step::Rename, 2, std::errc::io_error);
            EXPECT_EQ(create(kyleRoad(), failing), CreateResult::Failed);
            EXPECT_EQ(pairOnDisk(), Pair::Earlier);
            messages.shown.clear();
        }
        EXPECT_EQ(create(kyleRoad()), CreateResult::Created);
        EXPECT_EQ(messages.shown, onlyOk("Kyle"));
        EXPECT_EQ(pairOnDisk(), Pair::New);
        EXPECT_EQ(listTree(root.path()), kPairTree); // no working file, no second name
    }
}

#endif

} // namespace
} // namespace vantrel::test
