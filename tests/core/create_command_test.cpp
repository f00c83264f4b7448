/*
 * Runs the Create command against a folder of the test's own and checks which refusal comes first,
 * which files and bytes a successful run leaves, and which file steps it takes in what order. A
 * test changes a known good definition, hands it to CreateBot through a source, then looks at the
 * messages shown, the recorded file calls and the folder tree. Messages and calls keep adding up
 * during a test, so a loop that compares those of a single run clears them first. The last part
 * also checks FolderExists on real files and links.
 */
#include "create_test_support.h"

#include "game_reader.h"

#include <algorithm>
#include <functional>
#include <map>
#include <set>

namespace vantrel::test {
namespace {

using Mutation = std::function<void(BotDefinition&)>;

// Points left -2: every neutral and saber power at level 3, Absorb and Heal at level 1.
void overspendByTwo(BotDefinition& d) {
    // These eight leave 1 point, as onePointLeft shows; Absorb then brings it to 0 and Heal takes
    // 2 more, giving -2. The assertion stops this helper if the prices ever change, but the
    // calling test goes on: a failed ASSERT leaves only the function it stands in.
    for (auto p : {ForcePower::Jump, ForcePower::Push, ForcePower::Pull, ForcePower::Speed, ForcePower::View,
                   ForcePower::Attack, ForcePower::Defence, ForcePower::Throw})
        ChooseForceLevel(d.force, p, 3);
    ChooseForceLevel(d.force, ForcePower::Absorb, 1);
    ChooseForceLevel(d.force, ForcePower::Heal, 1);
    ASSERT_EQ(d.force.pointsText(), "-2");
}

class CreateChecks : public CreateFixture {
protected:
    // Applies one change to the good definition and expects exactly this one message, with nothing
    // written. It can run many times in one test because it empties the recorded messages and
    // calls first.
    void expectRefused(const Mutation& change, const Message& expected) {
        auto d = kyleDefaults();
        change(d);
        TestBotSource source(d);
        messages.shown.clear();
        files.calls.clear();
        EXPECT_EQ(CreateBot(source, {messages, files, root.path(), std::string(kContact)}),
                  CreateResult::Refused);
        EXPECT_EQ(messages.shown, std::vector{expected});
        // The whole definition is read only once the name has passed.
        EXPECT_EQ(source.definitionCalls, d.botName.empty() ? 0 : 1);
        // The refusal has to come before any file step: the list of calls shows that none was
        // tried, the empty root that nothing was left behind.
        EXPECT_TRUE(files.calls.empty());
        EXPECT_TRUE(fs::is_empty(root.path()));
    }
};

Message critical(const char* text) {
    return {text, Icon::Critical, "Vantrel"};
}

// Most rows break two rules at once, and the message tells which check ran first. Together they
// fix the order: name, path, colour, model or character choice, Force points, weights and
// parameters, and after these the characters in the name and in the texts. A check moved out of
// its place would answer a row with the other rule's message.
TEST_F(CreateChecks, FirstFailingCheckWins) {
    const Message allValues{"Enter all values!", Icon::None, "Vantrel"};
    const struct {
        const char* what;
        Mutation change;
        Message expected;
    } rows[] = {
        {"name before all",
         [](auto& d) {
             d.botName = "";
             d.other = {};
             overspendByTwo(d);
         },
         critical("Enter bot name!")},
        {"path before colour",
         [](auto& d) {
             d.other.botPath = "";
             d.other.saberColourNumber = "";
         },
         critical("Enter bot path!")},
        {"colour before model",
         [](auto& d) {
             d.other.saberColourNumber = "";
             d.other.model = "";
         },
         critical("Enter bot color!")},
        {"model before points",
         [](auto& d) {
             d.other.model = "";
             overspendByTwo(d);
         },
         critical("Enter bot model!")},
        {"character choice with the model filled",
         [](auto& d) {
             d.other.characterChoice = "";
             overspendByTwo(d);
         },
         critical("Enter bot model!")},
        {"points before the weapons",
         [](auto& d) {
             overspendByTwo(d);
             d.weapons[12] = ""; // Det pack
             d.general[0] = "";
         },
         critical("Error! Select Force points!")},
        {"points before the name's characters",
         [](auto& d) {
             d.botName = "a/b";
             overspendByTwo(d);
         },
         critical("Error! Select Force points!")},
        {"then the weapons, without an icon", [](auto& d) { d.weapons[12] = ""; }, allValues},
        {"values before the name's characters",
         [](auto& d) {
             d.botName = "..";
             d.general[10] = "";
         },
         allValues},
        {"values before unwritable characters",
         [](auto& d) {
             d.other.comment = "\u0100";
             d.general[3] = "";
         },
         allValues},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        expectRefused(row.change, row.expected);
    }
}

TEST_F(CreateChecks, EveryGeneralValueAndWeightMustBeFilled) {
    const Message allValues{"Enter all values!", Icon::None, "Vantrel"};
    // expectRefused starts from a fresh definition each time, so exactly one box is empty per
    // pass. That shows each index is looked at on its own: a check that stopped one short would
    // fail at the last caption, which the trace prints.
    for (std::size_t i = 0; i < kGeneralCount; ++i) {
        SCOPED_TRACE(kGeneralParameters[i].caption);
        expectRefused([i](auto& d) { d.general[i] = ""; }, allValues);
    }
    for (std::size_t i = 0; i < kWeaponCount; ++i) {
        SCOPED_TRACE(kWeaponWeights[i].caption);
        expectRefused([i](auto& d) { d.weapons[i] = ""; }, allValues);
    }
}

// "Enter all values!" points to the box it found empty first; no other refusal points anywhere.
TEST_F(CreateChecks, TheFirstEmptyValueIsPointedTo) {
    using Table = ValueBox::Table;
    // The expected box is a table and an index into it. The weights are searched from the top,
    // then the parameters from the top, and the first empty one counts: with weapons 5 and 1 empty
    // it is weapons 1, with general 0 and weapons 9 empty it is weapons 9. The overspent row
    // points nowhere, since that refusal comes before the search.
    const struct {
        const char* what;
        Mutation change;
        std::vector<ValueBox> shown;
    } rows[] = {
        {"one weight", [](auto& d) { d.weapons[12] = ""; }, {{Table::Weapons, 12}}},
        {"the upper of two weights",
         [](auto& d) {
             d.weapons[5] = "";
             d.weapons[1] = "";
         },
         {{Table::Weapons, 1}}},
        {"weights before parameters",
         [](auto& d) {
             d.general[0] = "";
             d.weapons[9] = "";
         },
         {{Table::Weapons, 9}}},
        {"the upper of two parameters",
         [](auto& d) {
             d.general[10] = "";
             d.general[6] = "";
         },
         {{Table::General, 6}}},
        {"points come first",
         [](auto& d) {
             overspendByTwo(d);
             d.weapons[0] = "";
         },
         {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        auto d = kyleDefaults();
        row.change(d);
        TestBotSource source(d);
        EXPECT_EQ(CreateBot(source, {messages, files, root.path(), std::string(kContact)}),
                  CreateResult::Refused);
        EXPECT_EQ(source.emptyShown, row.shown);
    }
}

TEST_F(CreateChecks, NamesThatCannotBeOneFolderAreRefused) {
    // A slash or backslash would make more than one path part, and . and .. name folders that
    // already exist. 1F is the last control character before the space and is refused too; 7F is
    // accepted, as NamesAreUsedAsTyped shows.
    for (const char* name : {"a/b", "/Kyle", "a\\b", "Ky\tle", "Kyle\r\n", "\x1F", ".", ".."}) {
        SCOPED_TRACE(name);
        auto d = kyleDefaults();
        d.botName = name;
        TestBotSource source(d);
        messages.shown.clear();
        EXPECT_EQ(CreateBot(source, {messages, files, root.path(), std::string(kContact)}),
                  CreateResult::Refused);
        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_EQ(messages.shown[0].icon, Icon::Critical);
        EXPECT_EQ(messages.shown[0].title, "Vantrel");
        EXPECT_TRUE(files.calls.empty());
        EXPECT_TRUE(fs::is_empty(root.path()));
    }
}

TEST_F(CreateChecks, UnwritableCharactersAreRefusedNamingTheField) {
    const struct {
        Mutation change;
        const char* field;
    } rows[] = {
        {[](auto& d) { d.botName = "\u0100dam"; }, "Bot name"},
        {[](auto& d) { d.general[0] = "7\u2070"; }, "Reflex"},
        {[](auto& d) { d.weapons[1] = "\u221e"; }, "Light saber"},
        {[](auto& d) { d.other.model = "\u0141uk"; }, "Model"},
        {[](auto& d) { d.other.botPath = "/botfiles/\u0100.jkb"; }, "Bot path"},
        {[](auto& d) { d.other.creatorName = "\u0141ukasz"; }, "Created by"},
        {[](auto& d) { d.other.comment = "Caf\xE9"; }, "About bot"}, // a Latin-1 byte, not UTF-8
        {[](auto& d) { d.other.attachmentList = "\u4e00\t2\r\n"; }, "Emotional attachment..."},
        {[](auto& d) { d.other.chat[0] = "Lucky \u2192 shot."; }, "Say when you die..."},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.field);
        auto d = kyleDefaults();
        row.change(d);
        messages.shown.clear();
        EXPECT_EQ(create(d), CreateResult::Refused);
        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_EQ(messages.shown[0].icon, Icon::Critical);
        // The label is looked for together with its quotes, so a field name that merely occurs in
        // the sentence does not count.
        EXPECT_NE(messages.shown[0].text.find("\"" + std::string(row.field) + "\""), std::string::npos)
            << messages.shown[0].text;
        EXPECT_TRUE(files.calls.empty());
        EXPECT_TRUE(fs::is_empty(root.path()));
    }

    // Characters of the code page are fine anywhere, and the contact address must fit it too.
    auto d = kyleDefaults();
    // These three lie outside ASCII but the code page has them, so the contact address, with its
    // U+0100, is the one thing left to refuse. The last row's message is still in the list, hence
    // back() for the newest.
    d.other.comment = "\u20ac \u00e9 \u0178";
    TestBotSource source(d);
    EXPECT_EQ(CreateBot(source, {messages, files, root.path(), "n\u0100@example.org"}),
              CreateResult::Refused);
    EXPECT_EQ(messages.shown.back().icon, Icon::Critical);
    EXPECT_TRUE(fs::is_empty(root.path()));
}

// Every usable neutral and saber power at its top level: one point left.
BotDefinition onePointLeft() {
    auto d = kyleDefaults();
    for (auto p : {ForcePower::Jump, ForcePower::Push, ForcePower::Pull, ForcePower::Speed, ForcePower::View,
                   ForcePower::Attack, ForcePower::Defence, ForcePower::Throw})
        ChooseForceLevel(d.force, p, 3);
    return d;
}

// One definition is mended step by step, and each run gets as far as the next check: first the
// points, then the blank parameter, then the blank colour, and at last the bot is made. A single
// blank is not empty, so the plain empty-field checks let it through; the later checks read the
// value as the game would. The blank character choice is never mended and does not stop the bot.
TEST_F(CreateFixture, PointsOfExactlyZeroPassTheChecksAndSpacesCount) {
    auto d = onePointLeft();
    ChooseForceLevel(d.force, ForcePower::Absorb, 1);
    ASSERT_EQ(d.force.pointsText(), "0");
    d.other.saberColourNumber = " ";
    d.other.characterChoice = " ";
    d.general[0] = " ";
    d.weapons[0] = " ";
    // Check 6 and the empty-field checks pass; the game's own count of the points comes next.
    EXPECT_EQ(create(d), CreateResult::Refused);
    ASSERT_EQ(messages.shown.size(), 1u);
    // rfind with position 0 can only match at the very start, so this is a starts-with test; the
    // rest of the message is left open.
    EXPECT_EQ(messages.shown[0].text.rfind("0 force points are left, ", 0), 0u) << messages.shown[0].text;
    // With points to spare, the game reads a blank roster value as no value at all.
    ResetForcePower(d.force, ForcePower::Absorb);
    // Resetting Absorb gives its point back, 0 to 1. Push at 2 instead of 3, less the price of
    // Invisibility, adds 2, and Absorb takes 1 again: 1 + 2 - 1 = 2, the least that the game's own
    // count accepts.
    ChooseForceLevel(d.force, ForcePower::Push, 2);
    ChooseForceLevel(d.force, ForcePower::Invisibility, 1);
    ChooseForceLevel(d.force, ForcePower::Absorb, 1);
    ASSERT_EQ(d.force.pointsText(), "2");
    messages.shown.clear();
    EXPECT_EQ(create(d), CreateResult::Refused);
    ASSERT_EQ(messages.shown.size(), 1u);
    // The game reads a number there, which a blank does not show.
    EXPECT_EQ(
        messages.shown[0].text.rfind("\"Reflex\" would be read by the game as 0: it holds no number", 0), 0u);
    d.general[0] = "700";
    d.weapons[0] = "1";
    messages.shown.clear();
    EXPECT_EQ(create(d), CreateResult::Refused);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text.rfind("\"Sabre Color\" holds only blanks;", 0), 0u);
    EXPECT_TRUE(fs::is_empty(root.path()));
    messages.shown.clear();
    d.other.saberColourNumber = "0";
    EXPECT_EQ(create(d), CreateResult::Created);
    EXPECT_EQ(messages.shown, onlyOk("Kyle"));
}

// The game charges Saber Attack and Defence level 1 a point each, which the points box counts as
// free: a bot needs 2 points left.
TEST_F(CreateFixture, ForcePointsTheGameCharges) {
    // Builds a bot with 0, 1 or 2 points left from the one-point bot. The check inside is an
    // EXPECT because an ASSERT needs a function that returns nothing, and this lambda returns the
    // definition.
    const auto withPointsLeft = [](int left) {
        auto d = onePointLeft();
        if (left == 0) ChooseForceLevel(d.force, ForcePower::Absorb, 1);
        if (left == 2) {
            ChooseForceLevel(d.force, ForcePower::Push, 2);
            ChooseForceLevel(d.force, ForcePower::Invisibility, 1);
            ChooseForceLevel(d.force, ForcePower::Absorb, 1);
        }
        EXPECT_EQ(d.force.pointsLeft(), left);
        return d;
    };
    // The 2 is one point for Attack and one for Defence. A 75-point server gives 25 less than the
    // 100 the box counts from, so 25 + 2 = 27 must stay: 73 spent in the box plus 2 is 75. The
    // wording changes between one point and none, so both messages are spelled out.
    const struct {
        int left;
        std::string message; // empty: created
    } rows[] = {
        {2, ""},
        // A server gives 100 at most, 75 at its default rank.
        {1, "1 force point is left, but the game charges Saber Attack and Defence level 1 a point each. "
            "Keep 2 for a 100-point server, 27 at the default of 75 and create the bot again."},
        {0, "0 force points are left, but the game charges Saber Attack and Defence level 1 a point each. "
            "Keep 2 for a 100-point server, 27 at the default of 75 and create the bot again."},
    };
    // A bot is made first so that a refusal has something to spoil: the refused rows compare the
    // whole tree with this snapshot and must find it untouched.
    ASSERT_EQ(create(kyleDefaults()), CreateResult::Created);
    const Snapshot before = snapshot(root.path());
    for (const auto& row : rows) {
        SCOPED_TRACE(row.left);
        messages.shown.clear();
        const auto d = withPointsLeft(row.left);
        if (row.message.empty()) {
            EXPECT_EQ(create(d), CreateResult::Created);
            EXPECT_EQ(game::forceLevel(*game::readPersonality(read("Kyle/botfiles/Kyle.jkb")).forceinfo(),
                                       game::GamePower::Absorb),
                      1);
            // The run above replaced the bot, so the default one is put back; otherwise the
            // refused rows that follow would differ from the snapshot.
            ASSERT_EQ(create(kyleDefaults()), CreateResult::Created);
            continue;
        }
        EXPECT_EQ(create(d), CreateResult::Refused);
        EXPECT_EQ(messages.shown, (std::vector<Message>{{row.message, Icon::Critical}}));
        EXPECT_EQ(snapshot(root.path()), before);
    }
}

// The definition is read once, after the name has passed, and that read may fill in the other
// options. It happens before the path check, so a path that is empty at the start does not refuse
// the bot.
TEST_F(CreateFixture, OtherOptionsLoadWhenTheCommandFirstNeedsThem) {
    auto d = kyleDefaults();
    d.other = {}; // the window was never opened: no bot path yet
    TestBotSource source(d);
    const Message loadMessage = critical("Enter bot name!");
    // The load shows a message of its own while Create is running. Create goes on regardless: only
    // its own checks refuse, so both messages appear in this order and the bot is made from the
    // loaded options.
    source.onDefinition = [&](BotDefinition& def) {
        def.other = OtherOptions::loadedFor(def.botName);
        messages.show(loadMessage);
    };
    EXPECT_EQ(CreateBot(source, {messages, files, root.path(), std::string(kContact)}),
              CreateResult::Created);
    EXPECT_EQ(source.definitionCalls, 1);
    EXPECT_EQ(messages.shown,
              (std::vector<Message>{loadMessage, {okMessage("Kyle"), Icon::Information, "Vantrel"}}));
    EXPECT_EQ(read("Kyle/scripts/Kyle.bot"), fixture("kyle_defaults.bot"));
}

TEST_F(CreateFixture, FirstRunWritesTheTwoFiles) {
    EXPECT_EQ(create(kyleDefaults()), CreateResult::Created);
    EXPECT_EQ(messages.shown, onlyOk("Kyle"));
    EXPECT_EQ(messages.shown[0].text, "OK!\r\nZip folders 'botfiles' and 'scripts' in ne archive, rename in "
                                      "Kyle.pk3\r\nand copy your Kyle.pk3 in 'GameData\\base' folder...\r\n"
                                      "Thats all ! :)");
    // The tree is compared whole, so a working file or record left behind would fail as well as a
    // missing folder.
    EXPECT_EQ(listTree(root.path()), (std::set<std::string>{"Kyle", "Kyle/botfiles", "Kyle/botfiles/Kyle.jkb",
                                                            "Kyle/scripts", "Kyle/scripts/Kyle.bot"}));
    EXPECT_EQ(read("Kyle/botfiles/Kyle.jkb"), fixture("kyle_defaults.jkb"));
    EXPECT_EQ(read("Kyle/scripts/Kyle.bot"), fixture("kyle_defaults.bot"));
}

// Gives the position of the first call with this step and path. A step that never happened is
// reported and gives calls.size(), which is larger than any real position. EXPECT is used since
// the function returns a value.
std::size_t indexOf(const std::vector<FsCall>& calls, Step step, const fs::path& path) {
    const auto it = std::find_if(calls.begin(), calls.end(),
                                 [&](const FsCall& c) { return c.step == step && c.path == path; });
    EXPECT_NE(it, calls.end()) << stepName(step) << " " << path;
    return static_cast<std::size_t>(it - calls.begin());
}

TEST_F(CreateFixture, SecondRunReplacesTheBotAndNothingElse) {
    ASSERT_EQ(create(kyleDefaults()), CreateResult::Created);
    // These must survive although some sit next to the bot's own files and share its base name:
    // only the extension tells them from Create's working files. The .vantrel-kept names resemble
    // the record that Create removes without being one.
    const std::map<std::string, std::string> others = {
        {"Kyle/botfiles/Jan.jkb", "jan\r\n"},
        {"Kyle/botfiles/notes.txt", "notes"},
        {"Kyle/scripts/Jan.bot", "jan bot\r\n"},
        {"Kyle/scripts/Jan.txt", "half"},
        {"Kyle/Kyle.pk3", "zip"},
        {"readme.txt", "root"},
        // Names a player may well give a file of their own, never Create's.
        {"Kyle/botfiles/Kyle.txt", "my notes"},
        {"Kyle/botfiles/Kyle.old", "my backup"},
        {"Kyle/botfiles/Kyle.tmp", "tmp"},
        {"Kyle/scripts/Kyle.old", "my old roster"},
        {"Kyle/scripts/Kyle.txt", "txt"},
        {"Kyle/scripts/Kyle.tmp", "tmp"},
        {"Kyle/.vantrel-kept", "kept"},
        {"Kyle/.vantrel-kept.txt", "kept txt"},
    };
    for (const auto& [path, bytes] : others)
        writeBytes(at(path), bytes);
    // Working files an interrupted run left behind are replaced.
    writeBytes(at("Kyle/botfiles/Kyle.vantrel-new"), "stale");
    writeBytes(at("Kyle/scripts/Kyle.vantrel-new"), "stale");
    // Drops the first run's calls: indexOf takes the first match and would otherwise find the
    // earlier run's steps.
    files.calls.clear();
    messages.shown.clear();

    EXPECT_EQ(create(kyleRoad()), CreateResult::Created);
    EXPECT_EQ(messages.shown, onlyOk("Kyle"));
    EXPECT_EQ(read("Kyle/botfiles/Kyle.jkb"), fixture("kyle_road.jkb"));
    EXPECT_EQ(read("Kyle/scripts/Kyle.bot"), fixture("kyle_road.bot"));
    std::set<std::string> expected = {"Kyle", "Kyle/botfiles", "Kyle/botfiles/Kyle.jkb", "Kyle/scripts",
                                      "Kyle/scripts/Kyle.bot"};
    for (const auto& [path, bytes] : others) {
        expected.insert(path);
        EXPECT_EQ(read(path), bytes) << path;
    }
    EXPECT_EQ(listTree(root.path()), expected);

    // Each final file is replaced by renaming a complete, synced working file over it: never deleted.
    // What goes are working files, the second names that kept the earlier files meanwhile and the
    // record that vouched for them.
    for (const auto& c : files.calls)
        if (c.step == Step::Remove) {
            EXPECT_TRUE(c.path.extension() == ".vantrel-new" || c.path.extension() == ".vantrel-old" ||
                        utf8(c.path.filename()).starts_with(".vantrel-record."))
                << c.path;
        }
    const auto& f = files.calls;
    const fs::path jkbWork = at("Kyle/botfiles/Kyle.vantrel-new");
    const fs::path botWork = at("Kyle/scripts/Kyle.vantrel-new");
    // Each file goes through open, write, flush, close and rename. The flush has to come before
    // the rename: otherwise a crash could leave the final name on a file whose bytes never reached
    // the disk. Until the rename, the earlier file keeps its name.
    for (const auto& work : {jkbWork, botWork}) {
        SCOPED_TRACE(work.string());
        EXPECT_LT(indexOf(f, Step::Open, work), indexOf(f, Step::Write, work));
        EXPECT_LT(indexOf(f, Step::Write, work), indexOf(f, Step::Flush, work));
        EXPECT_LT(indexOf(f, Step::Flush, work), indexOf(f, Step::Close, work));
        EXPECT_LT(indexOf(f, Step::Close, work), indexOf(f, Step::Rename, work));
    }
    // One file open at a time; the personality file gets its name first.
    EXPECT_LT(indexOf(f, Step::Close, jkbWork), indexOf(f, Step::Open, botWork));
    EXPECT_LT(indexOf(f, Step::Rename, jkbWork), indexOf(f, Step::Rename, botWork));
    EXPECT_EQ(f[indexOf(f, Step::Rename, jkbWork)].to, at("Kyle/botfiles/Kyle.jkb"));
    EXPECT_EQ(f[indexOf(f, Step::Rename, botWork)].to, at("Kyle/scripts/Kyle.bot"));
}

// A new folder or a rename is on the disk only once its folder is synced: each is, before "OK!".
TEST_F(CreateFixture, EveryFolderARunChangesIsSyncedBeforeTheMessage) {
    for (const bool again : {false, true}) {
        SCOPED_TRACE(again ? "second run" : "first run");
        std::size_t callsWhenShown = 0;
        // Notes how many calls had been made when the message appeared, so that a sync after it
        // counts as too late. It is set in each pass since it refers to that pass's own counter.
        messages.onShow = [&](const Message&) { callsWhenShown = files.calls.size(); };
        files.calls.clear();
        messages.shown.clear();
        ASSERT_EQ(create(kyleDefaults()), CreateResult::Created);
        const auto& c = files.calls;
        std::size_t changes = 0;
        for (std::size_t i = 0; i < c.size(); ++i) {
            if (c[i].step != Step::MakeFolder && c[i].step != Step::Rename) continue;
            ++changes;
            // What needs syncing is the folder that holds the changed entry: for a new
            // Kyle/botfiles that is Kyle, for a rename the folder of the new name.
            const fs::path folder = (c[i].step == Step::Rename ? c[i].to : c[i].path).parent_path();
            // The search starts at the change itself, because an earlier sync of the same folder
            // does not cover an entry made after it.
            const auto synced =
                std::find_if(c.begin() + static_cast<std::ptrdiff_t>(i), c.end(),
                             [&](const FsCall& s) { return s.step == Step::SyncFolder && s.path == folder; });
            ASSERT_NE(synced, c.end())
                << stepName(c[i].step) << " " << c[i].path << ": " << folder << " never synced";
            EXPECT_LT(static_cast<std::size_t>(synced - c.begin()), callsWhenShown);
        }
        // Three folders and the two renames; then the renames. (The record is a new empty file, which
        // the same folder syncs put on the disk before the first rename.)
        EXPECT_EQ(changes, again ? 2u : 5u);
    }
}

// Each sync is one a promise needs: the two new files' bytes; the kept personality file and the
// record before the first rename; each rename; and for a new bot the bot folder in its parent (the
// sync of the record puts botfiles and scripts there too).
TEST_F(CreateFixture, CreateSyncsOnlyWhatItsPromisesNeed) {
    for (const bool again : {false, true}) {
        SCOPED_TRACE(again ? "Create again" : "first Create");
        files.calls.clear();
        ASSERT_EQ(create(kyleDefaults()), CreateResult::Created);
        std::vector<std::string> syncs;
        // Keeps flushes and folder syncs in their order, with paths relative to the root, which
        // itself becomes a dot. The lists are compared whole, so a needless sync fails the test
        // just like a missing one.
        for (const auto& c : files.calls)
            if (c.step == Step::Flush || c.step == Step::SyncFolder)
                syncs.push_back(std::string(stepName(c.step)) + " " +
                                utf8(c.path.lexically_relative(root.path()).generic_u8string()));
        // No earlier file has to be kept here. Kyle is synced for the record, then botfiles and
        // scripts for their renames, and last the root, for the new folder Kyle.
        const std::vector<std::string> first = {"flush Kyle/botfiles/Kyle.vantrel-new",
                                                "flush Kyle/scripts/Kyle.vantrel-new",
                                                "syncFolder Kyle",
                                                "syncFolder Kyle/botfiles",
                                                "syncFolder Kyle/scripts",
                                                "syncFolder ."};
        // botfiles comes twice: first so that the second name keeping the earlier personality file
        // is on the disk before the rename, then for the rename itself. The root is not synced
        // because Kyle is in it already.
        const std::vector<std::string> next = {"flush Kyle/botfiles/Kyle.vantrel-new",
                                               "flush Kyle/scripts/Kyle.vantrel-new",
                                               "syncFolder Kyle/botfiles",
                                               "syncFolder Kyle",
                                               "syncFolder Kyle/botfiles",
                                               "syncFolder Kyle/scripts"};
        EXPECT_EQ(syncs, again ? next : first);
    }
}

TEST_F(CreateFixture, NamesAreUsedAsTyped) {
    // Blanks at the end of a name are the players' too (a leading one the game drops).
    for (const std::string name : {"Dark Jedi", "Kyle  ", "Ky.le", "Kyle\x7f"}) {
        SCOPED_TRACE(name);
        messages.shown.clear();
        BotDefinition d = BotDefinition::defaults(name);
        // Windows drops a space or a dot at the end of a file name: there such a name is refused.
        if (kOnWindows && (name.back() == ' ' || name.back() == '.')) {
            EXPECT_EQ(create(d), CreateResult::Refused);
            continue;
        }
        EXPECT_EQ(create(d), CreateResult::Created);
        EXPECT_EQ(messages.shown, onlyOk(name));
        const fs::path folder = root.path() / fs::path(std::u8string(name.begin(), name.end()));
        // The extension is added to the whole name as text. With replace_extension, Ky.le would
        // lose its own ending and give Ky.jkb instead of Ky.le.jkb.
        const auto file = [&](const char* sub, const char* ext) {
            const std::string leaf = name + ext;
            return folder / sub / fs::path(std::u8string(leaf.begin(), leaf.end()));
        };
        EXPECT_TRUE(fs::is_regular_file(file("botfiles", ".jkb")));
        EXPECT_TRUE(fs::is_regular_file(file("scripts", ".bot")));
        EXPECT_FALSE(fs::exists(file("botfiles", ".vantrel-new")));
        EXPECT_FALSE(fs::exists(file("scripts", ".vantrel-new")));
        if (name == "Dark Jedi") {
            EXPECT_EQ(readBytes(file("botfiles", ".jkb")), fixture("dark_jedi.jkb"));
            EXPECT_EQ(readBytes(file("scripts", ".bot")), fixture("dark_jedi.bot"));
        }
    }
}

// FolderExists answers whether something has this name, so a plain file counts too. Appending ""
// to a path gives it a trailing separator, and then only a folder, or a link to one, counts:
// Kyle.jkb is there, Kyle.jkb with a separator is not.
TEST(FolderExists, FoldersFilesAndLinksAlike) {
    TempFolder root;
    RealFileSystem files;
    fs::create_directory(root.path() / "Kyle");
    writeBytes(root.path() / "Kyle.jkb", "x");
    EXPECT_TRUE(FolderExists(files, root.path() / "Kyle"));
    EXPECT_TRUE(FolderExists(files, root.path() / "Kyle" / ""));
    EXPECT_TRUE(FolderExists(files, root.path() / "Kyle.jkb"));
    EXPECT_FALSE(FolderExists(files, root.path() / "Jan"));
    EXPECT_FALSE(FolderExists(files, root.path() / "Jan" / ""));
    EXPECT_FALSE(FolderExists(files, root.path() / "Kyle.jkb" / "x"));
    EXPECT_FALSE(FolderExists(files, root.path() / "Kyle.jkb" / ""));
    // A link is there, pointing anywhere or nowhere; a link to a folder names that folder.
    if (canMakeLinks()) {
        // The first link points to a name that does not exist. The link itself is found, but with
        // a separator after it the link has to be followed, and nothing is there.
        fs::create_symlink(root.path() / "nowhere", root.path() / "dangling");
        fs::create_directory_symlink(root.path() / "Kyle", root.path() / "KyleLink");
        EXPECT_TRUE(FolderExists(files, root.path() / "dangling"));
        EXPECT_FALSE(FolderExists(files, root.path() / "dangling" / ""));
        EXPECT_TRUE(FolderExists(files, root.path() / "KyleLink" / ""));
    }
    // A failure to look is not an answer.
    const fs::path tooLong = root.path() / std::string(300, 'K');
    if (kOnWindows) {
        // Windows may answer a path past its length limit with "not found" instead.
        bool there = true;
        // Both ways out are accepted, an exception or a plain no; what may not happen is a yes.
        try {
            there = FolderExists(files, tooLong);
        } catch (const fs::filesystem_error&) {
            there = false;
        }
        EXPECT_FALSE(there);
    } else {
        EXPECT_THROW(FolderExists(files, tooLong), fs::filesystem_error);
        // The same failure as a code, for a caller that reports it itself.
        std::error_code ec;
        // In this form false alone does not mean that the name is free: the caller has to look at
        // ec. A later call that succeeds clears it, so the same ec can be used again.
        EXPECT_FALSE(FolderExists(files, tooLong, ec));
        EXPECT_EQ(ec, std::errc::filename_too_long);
        EXPECT_TRUE(FolderExists(files, root.path() / "Kyle", ec));
        EXPECT_FALSE(ec);
    }
}

// A character the files cannot hold is shown, or named when it shows as nothing, with its line in a
// multi-line text.
TEST_F(CreateFixture, CharactersTheFilesCannotHoldAreNamed) {
    const struct {
        const char* label;
        std::function<void(BotDefinition&)> edit;
        std::string message;
    } rows[] = {
        {"a letter", [](BotDefinition& d) { d.other.model = "Kyle\u0142"; },
         "\"Model\" holds \"\u0142\", a character the game's files cannot hold. Replace it and create the "
         "bot "
         "again."},
        {"an invisible one", [](BotDefinition& d) { d.other.creatorName = "Jan\u200b"; },
         "\"Created by\" holds ZERO WIDTH SPACE (U+200B), a character the game's files cannot hold. Replace "
         "it "
         "and create the bot again."},
        {"on the second line of a chat text",
         [](BotDefinition& d) { d.other.chat[1] = "Got you!\r\nGG \u263a"; },
         "\"Say when you killed...\" line 2 holds \"\u263a\", a character the game's files cannot hold. "
         "Replace it and create the bot again."},
        {"a combining mark", [](BotDefinition& d) { d.other.chat[0] = "Lucky\r\n\r\nshot\u0331"; },
         "\"Say when you die...\" line 3 holds a combining mark (U+0331), a character the game's files "
         "cannot "
         "hold. Replace it and create the bot again."},
        // What a text becomes where bytes could not be decoded: a character, but the user sees no letter.
        {"the replacement character", [](BotDefinition& d) { d.other.creatorName = "Jan\ufffd"; },
         "\"Created by\" holds REPLACEMENT CHARACTER (U+FFFD), a character the game's files cannot hold. "
         "Replace it and create the bot again."},
        {"a combining accent", [](BotDefinition& d) { d.other.comment = "Cafe\u0301"; },
         "\"About bot\" holds COMBINING ACUTE ACCENT (U+0301), a character the game's files cannot hold. "
         "Replace it and create the bot again."},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        messages.shown.clear();
        BotDefinition d = kyleDefaults();
        row.edit(d);
        EXPECT_EQ(create(d), CreateResult::Refused);
        EXPECT_EQ(messages.shown, (std::vector<Message>{{row.message, Icon::Critical}}));
        // The characters are checked before the first folder is made, so the root stays empty
        // through all the rows.
        EXPECT_TRUE(fs::is_empty(root.path()));
    }
}

} // namespace
} // namespace vantrel::test
