#include "create_test_support.h"
#include "file_names.h"

#include <fstream>

namespace vantrel::test {
namespace {

enum class Before { Nothing, EarlierBot, StaleWorkingFiles };
enum class Final { Absent, Old, New };

const std::string kFolderThere = "a folder of that name is there, where a file belongs.\r\nMove or rename "
                                 "that folder and create the bot again.";
const std::string kFileThere = "a file of that name is there, where a folder belongs.\r\nMove or rename that "
                               "file and create the bot again.";

const std::set<std::string> kEarlierTree = {"Kyle", "Kyle/botfiles", "Kyle/botfiles/Kyle.jkb", "Kyle/scripts",
                                            "Kyle/scripts/Kyle.bot"};

class CreateFailures : public CreateFixture {
protected:
    void prepare(Before before) {
        messages.shown.clear();
        if (before == Before::Nothing) return;
        RealFileSystem real;
        ASSERT_EQ(create(kyleDefaults(), real), CreateResult::Created);
        if (before == Before::StaleWorkingFiles) {
            writeBytes(at("Kyle/botfiles/Kyle.vantrel-new"), "stale");
            writeBytes(at("Kyle/scripts/Kyle.vantrel-new"), "stale");
        }
        messages.shown.clear();
    }

    // The failing run creates the typical road over the defaults of the earlier run.
    void expectFailed(FileSystem& fs, const std::string& message) {
        EXPECT_EQ(create(kyleRoad(), fs), CreateResult::Failed);
        EXPECT_EQ(messages.shown, (std::vector{Message{message, Icon::Critical, "Vantrel"}}));
    }

    void expectFinal(const char* relative, Final state, const char* fixtureName, const char* oldFixture) {
        SCOPED_TRACE(relative);
        if (state == Final::Absent) {
            EXPECT_FALSE(fs::exists(at(relative)));
            return;
        }
        ASSERT_TRUE(fs::is_regular_file(at(relative)));
        EXPECT_EQ(read(relative), fixture(state == Final::New ? fixtureName : oldFixture));
    }

    std::string p(const std::string& relative) const { return shownPath(at(relative)); }
    // The system's words and, where the player can act on them, the one line that says how.
    static std::string reason(std::errc e) {
        const std::string text = systemText(e);
        const std::string sentence = text.ends_with('.') ? text : text + ".";
        if (e == std::errc::no_space_on_device)
            return sentence + "\r\nFree some space on the drive and create the bot again.";
        if (e == std::errc::permission_denied || e == std::errc::operation_not_permitted ||
            e == std::errc::read_only_file_system)
            return sentence +
                   "\r\nMove the program's folder to one you can write to and create the bot again.";
        return text;
    }
};

TEST_F(CreateFailures, EveryFileStepThatFailsIsReportedAndUndone) {
    const std::string jkbTxt = "Kyle/botfiles/Kyle.vantrel-new", botTxt = "Kyle/scripts/Kyle.vantrel-new";
    const std::string jkb = "Kyle/botfiles/Kyle.jkb", bot = "Kyle/scripts/Kyle.bot";
    const std::set<std::string> staleKept = {"Kyle", "Kyle/botfiles", "Kyle/botfiles/Kyle.jkb",
                                             jkbTxt, "Kyle/scripts",  "Kyle/scripts/Kyle.bot",
                                             botTxt};
    std::set<std::string> botStaleKept = kEarlierTree;
    botStaleKept.insert(botTxt);
    using enum Step;
    using enum Before;
    using enum Final;
    using E = std::errc;
    // Whatever step fails, the message names the bot's own file or folder, never a name Create works with.
    const std::string write = "write the file", replace = "replace the file",
                      inFolder = "write in the folder";
    const struct {
        Step step;
        int nth;
        std::errc error;
        Before before;
        // "write the file": the message is "Could not <what> <path>: <reason>"
        std::string what;
        std::string path;
        Final jkb, bot;
        std::set<std::string> tree;
        bool putBack = false; // a final file had been replaced: the message says the pair is back
    } rows[] = {
        {Exists, 1, E::permission_denied, EarlierBot, "look for", "Kyle", Old, Old, kEarlierTree},
        {Exists, 2, E::io_error, EarlierBot, "look for", "Kyle/botfiles", Old, Old, kEarlierTree},
        {Exists, 3, E::io_error, EarlierBot, "look for", "Kyle/scripts", Old, Old, kEarlierTree},
        // The record of a stopped run, then each of the command's own names, then the final files.
        {List, 1, E::io_error, EarlierBot, inFolder, "Kyle", Old, Old, kEarlierTree},
        {Look, 1, E::io_error, EarlierBot, replace, jkb, Old, Old, kEarlierTree},
        {Look, 3, E::io_error, EarlierBot, replace, jkb, Old, Old, kEarlierTree},
        {Look, 6, E::io_error, EarlierBot, replace, bot, Old, Old, kEarlierTree},
        {Look, 7, E::io_error, EarlierBot, replace, jkb, Old, Old, kEarlierTree},
        {Look, 8, E::io_error, EarlierBot, replace, bot, Old, Old, kEarlierTree},
        // After each rename: the final file is the one written.
        {Look, 9, E::io_error, EarlierBot, replace, jkb, Old, Old, kEarlierTree, true},
        {Look, 10, E::io_error, EarlierBot, replace, bot, Old, Old, kEarlierTree, true},
        // The folders this run made go again, as they are empty.
        {MakeFolder, 1, E::permission_denied, Nothing, "create the folder", "Kyle", Absent, Absent, {}},
        {MakeFolder,
         2,
         E::no_space_on_device,
         Nothing,
         "create the folder",
         "Kyle/botfiles",
         Absent,
         Absent,
         {}},
        {MakeFolder,
         3,
         E::read_only_file_system,
         Nothing,
         "create the folder",
         "Kyle/scripts",
         Absent,
         Absent,
         {}},
        {Lock, 1, E::no_lock_available, EarlierBot, "lock the folder", "Kyle", Old, Old, kEarlierTree},
        {Lock, 1, E::no_lock_available, Nothing, "lock the folder", "Kyle", Absent, Absent, {}},
        // A stale working file that cannot be deleted stays; nothing this run wrote does.
        {Remove, 1, E::permission_denied, StaleWorkingFiles, replace, jkb, Old, Old, staleKept},
        {Remove, 2, E::device_or_resource_busy, StaleWorkingFiles, replace, bot, Old, Old, botStaleKept},
        {Open, 1, E::permission_denied, EarlierBot, write, jkb, Old, Old, kEarlierTree},
        {Open, 2, E::too_many_files_open, EarlierBot, write, bot, Old, Old, kEarlierTree},
        {Open, 3, E::no_space_on_device, EarlierBot, inFolder, "Kyle", Old, Old, kEarlierTree},
        {Write, 1, E::no_space_on_device, EarlierBot, write, jkb, Old, Old, kEarlierTree},
        {Write, 2, E::no_space_on_device, EarlierBot, write, bot, Old, Old, kEarlierTree},
        {Flush, 1, E::io_error, EarlierBot, write, jkb, Old, Old, kEarlierTree},
        {Flush, 2, E::no_space_on_device, EarlierBot, write, bot, Old, Old, kEarlierTree},
        {Close, 1, E::io_error, EarlierBot, write, jkb, Old, Old, kEarlierTree},
        {Close, 2, E::io_error, EarlierBot, write, bot, Old, Old, kEarlierTree},
        {Close, 3, E::io_error, EarlierBot, inFolder, "Kyle", Old, Old, kEarlierTree},
        {Link, 1, E::too_many_links, EarlierBot, replace, jkb, Old, Old, kEarlierTree},
        {Link, 2, E::no_space_on_device, EarlierBot, replace, bot, Old, Old, kEarlierTree},
        {Read, 1, E::io_error, EarlierBot, "read the earlier file", jkb, Old, Old, kEarlierTree},
        {Read, 2, E::io_error, EarlierBot, "read the earlier file", bot, Old, Old, kEarlierTree},
        {Rename, 1, E::permission_denied, EarlierBot, replace, jkb, Old, Old, kEarlierTree},
        // The personality file is already the new one: the earlier one goes back.
        {Rename, 2, E::permission_denied, EarlierBot, replace, bot, Old, Old, kEarlierTree, true},
        {Rename, 2, E::permission_denied, Nothing, replace, bot, Absent, Absent, {}, true},
        // The kept personality file, then the record, each on the disk before the first rename.
        {SyncFolder, 1, E::io_error, EarlierBot, "save the folder", "Kyle/botfiles", Old, Old, kEarlierTree},
        {SyncFolder, 2, E::io_error, EarlierBot, "save the folder", "Kyle", Old, Old, kEarlierTree},
        {SyncFolder, 1, E::io_error, Nothing, "save the folder", "Kyle", Absent, Absent, {}},
        // Both files are new, but not surely on the disk: both go back.
        {SyncFolder, 3, E::io_error, EarlierBot, "save the folder", "Kyle/botfiles", Old, Old, kEarlierTree,
         true},
        {SyncFolder, 4, E::io_error, EarlierBot, "save the folder", "Kyle/scripts", Old, Old, kEarlierTree,
         true},
        {SyncFolder, 4, E::io_error, Nothing, "save the folder", "", Absent, Absent, {}, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(stepName(row.step)) + " #" + std::to_string(row.nth));
        fs::remove_all(root.path() / "Kyle");
        prepare(row.before);
        FaultyFileSystem faulty(row.step, row.nth, row.error);
        // This run's working files are gone by the time the user reads the message.
        std::set<std::string> treeWhileShown;
        messages.onShow = [&](const Message&) { treeWhileShown = listTree(root.path()); };
        expectFailed(
            faulty, "Could not " + row.what + " " +
                        (row.path.empty() ? shownPath(root.path()) : p(row.path)) + ": " + reason(row.error) +
                        (row.putBack ? "\r\nThe bot's files are as they were before this Create." : ""));
        expectFinal("Kyle/botfiles/Kyle.jkb", row.jkb, "kyle_road.jkb", "kyle_defaults.jkb");
        expectFinal("Kyle/scripts/Kyle.bot", row.bot, "kyle_road.bot", "kyle_defaults.bot");
        EXPECT_EQ(listTree(root.path()), row.tree);
        EXPECT_EQ(treeWhileShown, row.tree);
        messages.onShow = nullptr;
    }
}

// Where the system's own words would mislead, the message says what is wrong in the user's terms.
TEST_F(CreateFailures, InUseAndPathTooLongAreSaidAsSuch) {
    const struct {
        Step step;
        int nth;
        std::errc error;
        std::string message;
    } rows[] = {
        {Step::Rename, 1, std::errc::resource_unavailable_try_again,
         "Could not replace the file " + p("Kyle/botfiles/Kyle.jkb") +
             ": it is in use by another program.\r\nClose it in that program and create the bot again."},
        {Step::Read, 2, std::errc::resource_unavailable_try_again,
         "Could not read the earlier file " + p("Kyle/scripts/Kyle.bot") +
             ": it is in use by another program.\r\nClose it in that program and create the bot again."},
        {Step::Open, 1, std::errc::filename_too_long,
         "Could not write the file " + p("Kyle/botfiles/Kyle.jkb") +
             ": the folder path is too long for this system: it takes " +
             std::to_string(storedLength(p("Kyle/botfiles/Kyle.jkb"))) +
             (kOnWindows ? " UTF-16 code units, and a path can take at most 32763."
                         : " bytes of UTF-8, and a path can take at most 4095.") +
             "\r\nMove the program's folder to one with a shorter path and create the bot again."},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.message);
        fs::remove_all(root.path() / "Kyle");
        prepare(Before::EarlierBot);
        FaultyFileSystem faulty(row.step, row.nth, row.error);
        expectFailed(faulty, row.message);
        expectFinal("Kyle/botfiles/Kyle.jkb", Final::Old, "", "kyle_defaults.jkb");
        expectFinal("Kyle/scripts/Kyle.bot", Final::Old, "", "kyle_defaults.bot");
        EXPECT_EQ(listTree(root.path()), kEarlierTree);
    }
}

// What a player meets most, in words they can act on: the bot's own file or folder, the system's
// reason, and one line that says what to do.
TEST_F(CreateFailures, EachFailureSaysWhatToDo) {
    // The system's own words: typed here for Linux; on Windows they are Windows' own, in the user's language.
    const auto said = [](std::errc e, const char* linux) {
        return kOnWindows ? systemText(e) : std::string(linux);
    };
    const auto dot = [](const std::string& t) { return t.ends_with('.') ? t : t + "."; };
    const struct {
        Step step;
        int nth;
        std::errc error;
        Before before;
        std::string message;
    } rows[] = {
        // A full disk while the personality file is written.
        {Step::Write, 1, std::errc::no_space_on_device, Before::EarlierBot,
         "Could not write the file " + p("Kyle/botfiles/Kyle.jkb") + ": " +
             dot(said(std::errc::no_space_on_device, "No space left on device")) +
             "\r\nFree some space on the drive and create the bot again."},
        // A full disk while Create notes what it keeps.
        {Step::Open, 3, std::errc::no_space_on_device, Before::EarlierBot,
         "Could not write in the folder " + p("Kyle") + ": " +
             dot(said(std::errc::no_space_on_device, "No space left on device")) +
             "\r\nFree some space on the drive and create the bot again."},
        // A read-only folder.
        {Step::Open, 2, std::errc::read_only_file_system, Before::EarlierBot,
         "Could not write the file " + p("Kyle/scripts/Kyle.bot") + ": " +
             dot(said(std::errc::read_only_file_system, "Read-only file system")) +
             "\r\nMove the program's folder to one you can write to and create the bot again."},
        // A folder of another user.
        {Step::MakeFolder, 1, std::errc::permission_denied, Before::Nothing,
         "Could not create the folder " + p("Kyle") + ": " +
             dot(said(std::errc::permission_denied, "Permission denied")) +
             "\r\nMove the program's folder to one you can write to and create the bot again."},
        {Step::Rename, 1, std::errc::operation_not_permitted, Before::EarlierBot,
         "Could not replace the file " + p("Kyle/botfiles/Kyle.jkb") + ": " +
             dot(said(std::errc::operation_not_permitted, "Operation not permitted")) +
             "\r\nMove the program's folder to one you can write to and create the bot again."},
        // Another program holds the roster entry: the personality file was already new, and is back.
        {Step::Rename, 2, std::errc::resource_unavailable_try_again, Before::EarlierBot,
         "Could not replace the file " + p("Kyle/scripts/Kyle.bot") +
             ": it is in use by another program.\r\nClose it in that program and create the bot "
             "again.\r\nThe "
             "bot's files are as they were before this Create."},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.message);
        fs::remove_all(root.path() / "Kyle");
        prepare(row.before);
        FaultyFileSystem faulty(row.step, row.nth, row.error);
        expectFailed(faulty, row.message);
        const Final state = row.before == Before::Nothing ? Final::Absent : Final::Old;
        expectFinal("Kyle/botfiles/Kyle.jkb", state, "", "kyle_defaults.jkb");
        expectFinal("Kyle/scripts/Kyle.bot", state, "", "kyle_defaults.bot");
    }
}

TEST_F(CreateFailures, MessageCarriesTheSystemReason) {
    FaultyFileSystem faulty(Step::MakeFolder, 1, std::errc::permission_denied);
    expectFailed(faulty,
                 "Could not create the folder " + p("Kyle") + ": " + reason(std::errc::permission_denied));
}

// chmod does not stop root from writing; the fault seam then stands in for the read-only folder.
bool readOnlyFoldersStopWrites(const fs::path& folder) {
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
    const fs::path probe = folder / "probe";
    if (std::ofstream(probe)) {
        fs::remove(probe);
        fs::permissions(folder, fs::perms::owner_all);
        return false;
    }
    return true;
}

TEST_F(CreateFailures, ReadOnlyScriptsFolder) {
    prepare(Before::EarlierBot);
    FaultyFileSystem logged;
    FaultyFileSystem readOnly(Step::Open, 2, std::errc::permission_denied);
    FileSystem& fs =
        readOnlyFoldersStopWrites(at("Kyle/scripts")) ? static_cast<FileSystem&>(logged) : readOnly;
    expectFailed(fs, "Could not write the file " + p("Kyle/scripts/Kyle.bot") + ": " +
                         reason(std::errc::permission_denied));
    fs::permissions(at("Kyle/scripts"), fs::perms::owner_all);
    expectFinal("Kyle/botfiles/Kyle.jkb", Final::Old, "", "kyle_defaults.jkb");
    expectFinal("Kyle/scripts/Kyle.bot", Final::Old, "", "kyle_defaults.bot");
    EXPECT_EQ(listTree(root.path()), kEarlierTree);
}

TEST_F(CreateFailures, FileWhereAFolderMustBe) {
    fs::create_directories(at("Kyle/botfiles"));
    writeBytes(at("Kyle/botfiles/Kyle.jkb"), "old jkb");
    writeBytes(at("Kyle/scripts"), "a file");
    expectFailed(files, "Could not create the folder " + p("Kyle/scripts") + ": " + kFileThere);
    EXPECT_EQ(read("Kyle/botfiles/Kyle.jkb"), "old jkb");
    EXPECT_EQ(read("Kyle/scripts"), "a file");
    EXPECT_EQ(listTree(root.path()),
              (std::set<std::string>{"Kyle", "Kyle/botfiles", "Kyle/botfiles/Kyle.jkb", "Kyle/scripts"}));
}

TEST_F(CreateFailures, FolderWhereTheFinalFileMustBe) {
    prepare(Before::EarlierBot);
    fs::remove(at("Kyle/botfiles/Kyle.jkb"));
    fs::create_directories(at("Kyle/botfiles/Kyle.jkb/inside"));
    expectFailed(files, "Could not replace the file " + p("Kyle/botfiles/Kyle.jkb") + ": " + kFolderThere);
    expectFinal("Kyle/scripts/Kyle.bot", Final::Old, "", "kyle_defaults.bot");
    EXPECT_EQ(listTree(root.path()), (std::set<std::string>{"Kyle", "Kyle/botfiles", "Kyle/botfiles/Kyle.jkb",
                                                            "Kyle/botfiles/Kyle.jkb/inside", "Kyle/scripts",
                                                            "Kyle/scripts/Kyle.bot"}));
}

// Only a file at one of Create's own names is deleted; a folder there, even an empty one, stays, and
// the message names it, as the user has to move it.
TEST_F(CreateFailures, EmptyFolderAtOneOfCreatesOwnNames) {
    const struct {
        const char* folder;
        std::string message;
    } rows[] = {
        {"Kyle/botfiles/Kyle.vantrel-new", "Could not replace the file " + p("Kyle/botfiles/Kyle.jkb") +
                                               ": a folder named Kyle.vantrel-new is beside it, where Create "
                                               "keeps a file of its own.\r\nMove or "
                                               "rename that folder and create the bot again."},
        {"Kyle/scripts/Kyle.vantrel-old", "Could not replace the file " + p("Kyle/scripts/Kyle.bot") +
                                              ": a folder named Kyle.vantrel-old is beside it, where Create "
                                              "keeps a file of its own.\r\nMove or "
                                              "rename that folder and create the bot again."},
        {"Kyle/.vantrel-record", "Could not write in the folder " + p("Kyle") +
                                     ": a folder named .vantrel-record is in it, where Create keeps a file "
                                     "of its own.\r\nMove or rename "
                                     "that folder and create the bot again."},
        {"Kyle/.vantrel-record.vantrel-new", "Could not write in the folder " + p("Kyle") +
                                                 ": a folder named .vantrel-record.vantrel-new is in it, "
                                                 "where Create keeps a file of its own.\r\nMove "
                                                 "or rename that folder and create the bot again."},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.folder);
        fs::remove_all(root.path() / "Kyle");
        prepare(Before::EarlierBot);
        fs::create_directories(at(row.folder));
        expectFailed(files, row.message);
        EXPECT_TRUE(fs::is_directory(at(row.folder)));
        expectFinal("Kyle/botfiles/Kyle.jkb", Final::Old, "", "kyle_defaults.jkb");
        expectFinal("Kyle/scripts/Kyle.bot", Final::Old, "", "kyle_defaults.bot");
    }
}

// Names too long for the file system are far too long for the game's roster file name ("scripts/" +
// name + ".bot" in 128 bytes): refused before the disk is touched.
TEST_F(CreateFailures, NameThatFitsAFolderButNoFile) {
    for (const std::size_t length : {252, 255}) {
        const std::string name(length, 'K');
        messages.shown.clear();
        EXPECT_EQ(create(BotDefinition::defaults(name)), CreateResult::Refused);
        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_EQ(messages.shown[0].text.rfind(
                      "\"Bot name\" is " + std::to_string(length) + " characters long;", 0),
                  0u);
        EXPECT_TRUE(fs::is_empty(root.path()));
    }
}

TEST_F(CreateFailures, NameTooLongForTheFileSystem) {
    const std::string name(300, 'K');
    EXPECT_EQ(create(BotDefinition::defaults(name)), CreateResult::Refused);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].icon, Icon::Critical);
    EXPECT_EQ(messages.shown[0].text.rfind("\"Bot name\" is 300 characters long;", 0), 0u);
    EXPECT_TRUE(fs::is_empty(root.path()));
    EXPECT_TRUE(files.calls.empty());
}

// Bot names are plain ASCII for the game, so the game's own length rules come first; the file-name
// rule stays for the count this system stores, at its boundary.
TEST(FileNameLength, CountedAsThisSystemStoresIt) {
    EXPECT_EQ(nameLengthProblem(std::string(242, 'K'), ".vantrel-copy"), std::nullopt);
    const auto why = nameLengthProblem(std::string(243, 'K'), ".vantrel-copy");
    const std::string unit = kOnWindows ? "UTF-16 code units" : "bytes of UTF-8";
    EXPECT_EQ(why, "The bot name takes 243 " + unit +
                       " on this system, and at most 242 fit in its file names (a file name takes 255, with "
                       "\".vantrel-copy\", the longest ending Create gives the name). Shorten the name and "
                       "create the bot again.");
}

} // namespace
} // namespace vantrel::test
