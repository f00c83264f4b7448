#include "create_test_support.h"
#include "file_names.h"

#include <fstream>

namespace vantrel::test {
namespace {

enum class Before { Nothing, EarlierBot, StaleWorkingFiles };
enum class Final { Absent, Old, New };

const std::string kFolderThere = "a folder of that name is there, where a file belongs. Move or rename that "
                                 "folder and create the bot again.";
const std::string kFileThere = "a file of that name is there, where a folder belongs. Move or rename that "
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
            writeBytes(at("Kyle/botfiles/Kyle.txt"), "stale");
            writeBytes(at("Kyle/scripts/Kyle.txt"), "stale");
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
    static std::string reason(std::errc e) { return systemText(e); }
};

TEST_F(CreateFailures, EveryFileStepThatFailsIsReportedAndUndone) {
    const std::string jkbTxt = "Kyle/botfiles/Kyle.txt", botTxt = "Kyle/scripts/Kyle.txt";
    const std::string jkb = "Kyle/botfiles/Kyle.jkb", bot = "Kyle/scripts/Kyle.bot";
    const std::string jkbOld = "Kyle/botfiles/Kyle.old", botOld = "Kyle/scripts/Kyle.old";
    const std::string record = "Kyle/.vantrel-kept", recordTxt = "Kyle/.vantrel-kept.txt";
    const std::set<std::string> staleKept = {"Kyle", "Kyle/botfiles", "Kyle/botfiles/Kyle.jkb",
                                             jkbTxt, "Kyle/scripts",  "Kyle/scripts/Kyle.bot",
                                             botTxt};
    std::set<std::string> botStaleKept = kEarlierTree;
    botStaleKept.insert(botTxt);
    using enum Step;
    using enum Before;
    using enum Final;
    using E = std::errc;
    const struct {
        Step step;
        int nth;
        std::errc error;
        Before before;
        // "create the folder": the message is "Could not <what> <path>[ to|as <to>]: <reason>"
        std::string what;
        std::string path, to;
        Final jkb, bot;
        std::set<std::string> tree;
        bool putBack = false; // a final file had been replaced: the message says the pair is back
    } rows[] = {
        {Exists, 1, E::permission_denied, EarlierBot, "look for", "Kyle", "", Old, Old, kEarlierTree},
        {Exists, 2, E::io_error, EarlierBot, "look for", "Kyle/botfiles", "", Old, Old, kEarlierTree},
        {Exists, 3, E::io_error, EarlierBot, "look for", "Kyle/scripts", "", Old, Old, kEarlierTree},
        // The record of a stopped run, then each of the command's own names, then the final files.
        {Look, 1, E::io_error, EarlierBot, "look for", record, "", Old, Old, kEarlierTree},
        {Look, 2, E::io_error, EarlierBot, "look for", jkbTxt, "", Old, Old, kEarlierTree},
        {Look, 4, E::io_error, EarlierBot, "look for", jkbOld, "", Old, Old, kEarlierTree},
        {Look, 7, E::io_error, EarlierBot, "look for", botOld, "", Old, Old, kEarlierTree},
        {Look, 8, E::io_error, EarlierBot, "look for", recordTxt, "", Old, Old, kEarlierTree},
        {Look, 9, E::io_error, EarlierBot, "look for", jkb, "", Old, Old, kEarlierTree},
        {Look, 10, E::io_error, EarlierBot, "look for", bot, "", Old, Old, kEarlierTree},
        // The folders this run made go again, as they are empty.
        {MakeFolder, 1, E::permission_denied, Nothing, "create the folder", "Kyle", "", Absent, Absent, {}},
        {MakeFolder,
         2,
         E::no_space_on_device,
         Nothing,
         "create the folder",
         "Kyle/botfiles",
         "",
         Absent,
         Absent,
         {}},
        {MakeFolder,
         3,
         E::read_only_file_system,
         Nothing,
         "create the folder",
         "Kyle/scripts",
         "",
         Absent,
         Absent,
         {}},
        {Lock, 1, E::no_lock_available, EarlierBot, "lock the folder", "Kyle", "", Old, Old, kEarlierTree},
        {Lock, 1, E::no_lock_available, Nothing, "lock the folder", "Kyle", "", Absent, Absent, {}},
        // A stale working file that cannot be deleted stays; nothing this run wrote does.
        {Remove, 1, E::permission_denied, StaleWorkingFiles, "delete the old file", jkbTxt, "", Old, Old,
         staleKept},
        {Remove, 2, E::device_or_resource_busy, StaleWorkingFiles, "delete the old file", botTxt, "", Old,
         Old, botStaleKept},
        {Open, 1, E::permission_denied, EarlierBot, "create the file", jkbTxt, "", Old, Old, kEarlierTree},
        {Open, 2, E::too_many_files_open, EarlierBot, "create the file", botTxt, "", Old, Old, kEarlierTree},
        {Open, 3, E::no_space_on_device, EarlierBot, "create the file", recordTxt, "", Old, Old,
         kEarlierTree},
        {Write, 1, E::no_space_on_device, EarlierBot, "write the file", jkbTxt, "", Old, Old, kEarlierTree},
        {Write, 2, E::no_space_on_device, EarlierBot, "write the file", botTxt, "", Old, Old, kEarlierTree},
        {Write, 3, E::no_space_on_device, EarlierBot, "write the file", recordTxt, "", Old, Old,
         kEarlierTree},
        {Flush, 1, E::io_error, EarlierBot, "save the file", jkbTxt, "", Old, Old, kEarlierTree},
        {Flush, 2, E::no_space_on_device, EarlierBot, "save the file", botTxt, "", Old, Old, kEarlierTree},
        {Close, 1, E::io_error, EarlierBot, "save the file", jkbTxt, "", Old, Old, kEarlierTree},
        {Close, 2, E::io_error, EarlierBot, "save the file", botTxt, "", Old, Old, kEarlierTree},
        {Link, 1, E::too_many_links, EarlierBot, "keep the earlier file", jkb, jkbOld, Old, Old,
         kEarlierTree},
        {Link, 2, E::no_space_on_device, EarlierBot, "keep the earlier file", bot, botOld, Old, Old,
         kEarlierTree},
        {Read, 1, E::io_error, EarlierBot, "read the earlier file", jkb, "", Old, Old, kEarlierTree},
        {Read, 2, E::io_error, EarlierBot, "read the earlier file", bot, "", Old, Old, kEarlierTree},
        {Rename, 1, E::io_error, EarlierBot, "rename the file", recordTxt, record, Old, Old, kEarlierTree},
        {Rename, 2, E::permission_denied, EarlierBot, "rename the file", jkbTxt, jkb, Old, Old, kEarlierTree},
        // The personality file is already the new one: the earlier one goes back.
        {Rename, 3, E::permission_denied, EarlierBot, "rename the file", botTxt, bot, Old, Old, kEarlierTree,
         true},
        {Rename, 3, E::permission_denied, Nothing, "rename the file", botTxt, bot, Absent, Absent, {}, true},
        {SyncFolder, 1, E::io_error, EarlierBot, "save the folder", "Kyle/botfiles", "", Old, Old,
         kEarlierTree},
        {SyncFolder, 3, E::io_error, EarlierBot, "save the folder", "Kyle", "", Old, Old, kEarlierTree},
        // Both files are new, but not surely on the disk: both go back.
        {SyncFolder, 4, E::io_error, EarlierBot, "save the folder", "Kyle/botfiles", "", Old, Old,
         kEarlierTree, true},
        {SyncFolder, 5, E::io_error, EarlierBot, "save the folder", "Kyle/scripts", "", Old, Old,
         kEarlierTree, true},
        {SyncFolder, 4, E::io_error, Nothing, "save the folder", "", "", Absent, Absent, {}, true},
        {SyncFolder, 5, E::io_error, Nothing, "save the folder", "Kyle", "", Absent, Absent, {}, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(stepName(row.step)) + " #" + std::to_string(row.nth));
        fs::remove_all(root.path() / "Kyle");
        prepare(row.before);
        FaultyFileSystem faulty(row.step, row.nth, row.error);
        // This run's working files are gone by the time the user reads the message.
        std::set<std::string> treeWhileShown;
        messages.onShow = [&](const Message&) { treeWhileShown = listTree(root.path()); };
        const std::string joint = row.step == Link ? " as " : " to ";
        expectFailed(faulty,
                     "Could not " + row.what + " " +
                         (row.path.empty() ? shownPath(root.path()) : p(row.path)) +
                         (row.to.empty() ? "" : joint + p(row.to)) + ": " + reason(row.error) +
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
        {Step::Rename, 2, std::errc::resource_unavailable_try_again,
         "Could not rename the file " + p("Kyle/botfiles/Kyle.txt") + " to " + p("Kyle/botfiles/Kyle.jkb") +
             ": " + p("Kyle/botfiles/Kyle.jkb") +
             " is in use by another program. Close it there and create the bot again."},
        {Step::Read, 2, std::errc::resource_unavailable_try_again,
         "Could not read the earlier file " + p("Kyle/scripts/Kyle.bot") + ": " + p("Kyle/scripts/Kyle.bot") +
             " is in use by another program. Close it there and create the bot again."},
        {Step::Open, 1, std::errc::filename_too_long,
         "Could not create the file " + p("Kyle/botfiles/Kyle.txt") +
             ": the folder path is too long for this system (" +
             std::to_string(storedLength(p("Kyle/botfiles/Kyle.txt"))) + " " + std::string(storedUnit()) +
             "). Move the program to a folder with a shorter path and create the bot again."},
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
    expectFailed(fs, "Could not create the file " + p("Kyle/scripts/Kyle.txt") + ": " +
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

// Only a file of the working file's name is deleted; a folder of that name, even an empty one, stays.
TEST_F(CreateFailures, EmptyFolderWhereTheWorkingFileMustBe) {
    prepare(Before::EarlierBot);
    fs::create_directories(at("Kyle/botfiles/Kyle.txt"));
    expectFailed(files, "Could not delete the old file " + p("Kyle/botfiles/Kyle.txt") + ": " + kFolderThere);
    EXPECT_TRUE(fs::is_directory(at("Kyle/botfiles/Kyle.txt")));
    expectFinal("Kyle/botfiles/Kyle.jkb", Final::Old, "", "kyle_defaults.jkb");
    expectFinal("Kyle/scripts/Kyle.bot", Final::Old, "", "kyle_defaults.bot");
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
    EXPECT_EQ(nameLengthProblem(std::string(251, 'K')), std::nullopt);
    const auto why = nameLengthProblem(std::string(252, 'K'));
    ASSERT_TRUE(why.has_value());
    const std::string unit = kOnWindows ? "UTF-16 code units" : "bytes (UTF-8)";
    EXPECT_NE(why->find("takes 256 " + unit + ", and a file name takes at most 255"), std::string::npos)
        << *why;
}

} // namespace
} // namespace vantrel::test
