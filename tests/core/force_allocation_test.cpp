/*
 * Checks how force levels are charged, reset and limited by a bot's side, by replaying clicks on a
 * ForceAllocation and reading back its levels, charges and texts. Two hand-typed tables hold the
 * expected options and reset buttons, so a wrong entry in the program's own power data shows up
 * against them. Tests take a start state from started(); the longer scenarios describe clicks as
 * values, which run() turns into calls in list order. That order counts, because a later choice
 * for a power replaces its earlier charge and a change of side resets the group being left. Each
 * allocation is local to its test, so nothing carries over between tests.
 */
#include "force_allocation.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace vantrel {
namespace {

using enum ForcePower;

// One level option as the test expects it. The caption is the price of that single step, while the
// cost adds up the steps below it: View has captions 2, 5 and 8, so its costs are 2, 7 and 15.
struct OptionRow {
    std::string_view name;
    ForcePower power;
    int level;
    std::string_view caption;
    int cost; // cumulative: what the power is charged
};

// Every level option of the main window, with the costs as the user sees and pays them.
constexpr OptionRow kOptions[] = {
    {"Option1", Jump, 2, "2", 2},           {"Option2", Jump, 3, "6", 8},
    {"Option3", Push, 1, "1", 1},           {"Option4", Push, 2, "3", 4},
    {"Option5", Push, 3, "6", 10},          {"Option6", Pull, 1, "1", 1},
    {"Option7", Pull, 2, "3", 4},           {"Option8", Pull, 3, "6", 10},
    {"Option9", Speed, 1, "2", 2},          {"Option10", Speed, 2, "4", 6},
    {"Option11", Speed, 3, "6", 12},        {"Option12", View, 1, "2", 2},
    {"Option13", View, 2, "5", 7},          {"Option14", View, 3, "8", 15},
    {"Option15", Absorb, 1, "1", 1},        {"Option16", Absorb, 2, "3", 4},
    {"Option17", Absorb, 3, "6", 10},       {"Option18", Heal, 1, "2", 2},
    {"Option19", Heal, 2, "4", 6},          {"Option20", Heal, 3, "6", 12},
    {"Option21", Protect, 1, "2", 2},       {"Option22", Protect, 2, "5", 7},
    {"Option23", Protect, 3, "8", 15},      {"Option24", Invisibility, 1, "4", 4},
    {"Option25", Invisibility, 2, "6", 10}, {"Option26", Invisibility, 3, "8", 18},
    {"Option27", Grip, 1, "1", 1},          {"Option28", Grip, 2, "3", 4},
    {"Option29", Grip, 3, "6", 10},         {"Option30", Drain, 1, "2", 2},
    {"Option31", Drain, 2, "4", 6},         {"Option32", Drain, 3, "6", 12},
    {"Option33", Lightning, 1, "2", 2},     {"Option34", Lightning, 2, "5", 7},
    {"Option35", Lightning, 3, "8", 15},    {"Option36", Rage, 1, "4", 4},
    {"Option37", Rage, 2, "6", 10},         {"Option38", Rage, 3, "8", 18},
    {"Option39", Attack, 2, "5", 5},        {"Option40", Attack, 3, "8", 13},
    {"Option41", Defence, 2, "5", 5},       {"Option42", Defence, 3, "8", 13},
    {"Option43", Throw, 1, "4", 4},         {"Option44", Throw, 2, "6", 10},
    {"Option45", Throw, 3, "8", 18},
};

// What one reset button must do. A base level of 1 costs nothing: the reset leaves Jump at level 1
// with a charge of 0.
struct ResetRow {
    ForcePower power;
    std::string_view button;
    int baseLevel;
    PowerGroup group;
};

// One row for each power; the order follows the button numbers, but no test depends on it. Nothing
// compares this table with kForcePowers, so a new power needs a row added here to have its reset
// tested.
constexpr ResetRow kResets[] = {
    {Jump, "Command1", 1, PowerGroup::Neutral},           {Push, "Command2", 0, PowerGroup::Neutral},
    {Pull, "Command3", 0, PowerGroup::Neutral},           {Speed, "Command4", 0, PowerGroup::Neutral},
    {View, "Command5", 0, PowerGroup::Neutral},           {Absorb, "Command6", 0, PowerGroup::LightSide},
    {Heal, "Command7", 0, PowerGroup::LightSide},         {Protect, "Command8", 0, PowerGroup::LightSide},
    {Invisibility, "Command9", 0, PowerGroup::LightSide}, {Grip, "Command10", 0, PowerGroup::DarkSide},
    {Drain, "Command11", 0, PowerGroup::DarkSide},        {Lightning, "Command12", 0, PowerGroup::DarkSide},
    {Rage, "Command13", 0, PowerGroup::DarkSide},         {Attack, "Command14", 1, PowerGroup::Saber},
    {Defence, "Command15", 1, PowerGroup::Saber},         {Throw, "Command16", 0, PowerGroup::Saber},
};

ForceAllocation started() {
    ForceAllocation a;
    InitForceAllocation(a);
    return a;
}

// Typed out here instead of read from powerInfo, so that expectAtBase does not compare the
// program's table with itself.
int baseLevel(ForcePower p) {
    return (p == Jump || p == Attack || p == Defence) ? 1 : 0;
}

// A power at its base has no selected option even when its base level is 1, because the options of
// Jump, Attack and Defence begin at level 2.
void expectAtBase(const ForceAllocation& a, ForcePower p) {
    EXPECT_EQ(a.level[index(p)], baseLevel(p)) << powerInfo(p).caption;
    EXPECT_EQ(a.charge[index(p)], 0) << powerInfo(p).caption;
    EXPECT_EQ(a.selectedOption(p), nullptr) << powerInfo(p).caption;
}

TEST(ForceLevels, EachOptionSetsItsLevelAndCumulativeCharge) {
    for (const auto& row : kOptions) {
        SCOPED_TRACE(std::string(row.name));
        const auto found = findLevelOption(row.name);
        // Must stop the test on failure, since the lines below dereference the result.
        ASSERT_TRUE(found);
        EXPECT_EQ(found->power, row.power);
        EXPECT_EQ(found->option->caption, row.caption);
        EXPECT_EQ(found->option->level, row.level);

        // A fresh allocation for each row leaves a single power charged, so the points left are
        // 100 minus that row's cost: Grip at 3 gives "90".
        auto a = started();
        ChooseForceLevel(a, row.power, row.level);
        EXPECT_EQ(a.level[index(row.power)], row.level);
        EXPECT_EQ(a.charge[index(row.power)], row.cost);
        EXPECT_EQ(a.pointsText(), std::to_string(100 - row.cost));
        ASSERT_NE(a.selectedOption(row.power), nullptr);
        EXPECT_EQ(a.selectedOption(row.power)->name, row.name);
    }
}

// Comparing the two sets finds both a missing option and an extra one. The last two lookups pin
// the edges: a number past the end finds nothing, and names are matched by letter case.
TEST(ForceLevels, TheWindowOffersExactlyTheseOptions) {
    std::set<std::string_view> designed;
    for (const auto& row : kOptions)
        designed.insert(row.name);
    std::set<std::string_view> offered;
    for (const auto& info : kForcePowers)
        for (std::size_t i = 0; i < info.optionCount; ++i)
            offered.insert(info.options[i].name);
    EXPECT_EQ(offered, designed);
    EXPECT_FALSE(findLevelOption("Option46"));
    EXPECT_FALSE(findLevelOption("option1"));
}

TEST(ForceLevels, EachResetReturnsToTheBaseLevel) {
    for (const auto& row : kResets) {
        const auto& info = powerInfo(row.power);
        SCOPED_TRACE(std::string(info.caption));
        EXPECT_EQ(info.resetButton, row.button);
        EXPECT_EQ(info.baseLevel, row.baseLevel);
        EXPECT_EQ(info.group, row.group);

        auto a = started();
        EXPECT_EQ(a.level[index(row.power)], row.baseLevel);
        // Level 3 exists for every power in the table, so each reset starts from a raised level.
        ChooseForceLevel(a, row.power, 3);
        ChooseForceLevel(a, Throw == row.power ? Push : Throw, 2); // another power keeps its charge
        ResetForcePower(a, row.power);
        expectAtBase(a, row.power);
        // What remains charged is the other power at level 2: Push costs 4 and leaves 96 in
        // Throw's own row, Throw costs 10 and leaves 90 in the rest.
        EXPECT_EQ(a.pointsText(), row.power == Throw ? "96" : "90");
    }
}

TEST(ForceLevels, StartState) {
    ForceAllocation a;
    // Wrong values go in first, so the checks pass only if InitForceAllocation overwrites them.
    // The two frame flags are set opposite to their defaults, which makes it visible that the call
    // leaves them alone.
    a.level.fill(3);
    a.charge.fill(7);
    a.botSide = 2;
    a.lightGroupEnabled = false;
    a.darkGroupEnabled = true;
    InitForceAllocation(a);
    for (const auto& info : kForcePowers)
        expectAtBase(a, info.power);
    EXPECT_EQ(a.botSide, 1);
    EXPECT_EQ(a.sideName(), "Light");
    EXPECT_EQ(a.pointsText(), "100");
    EXPECT_EQ(a.errorText(), "");
    // The frames belong to the window's own start state.
    EXPECT_FALSE(a.lightGroupEnabled);
    EXPECT_TRUE(a.darkGroupEnabled);

    const ForceAllocation fresh;
    EXPECT_TRUE(fresh.lightGroupEnabled);
    EXPECT_FALSE(fresh.darkGroupEnabled);
}

// One user action as data. Only the fields that belong to its kind are read by run(); the others
// keep their defaults.
struct Click {
    enum Kind { Choose, Reset, Side } kind;
    ForcePower power = Jump;
    int level = 0;
    BotSide side = BotSide::Light;
};
Click choose(ForcePower p, int level) {
    return {Click::Choose, p, level};
}
Click reset(ForcePower p) {
    return {Click::Reset, p};
}
Click side(BotSide s) {
    return {Click::Side, Jump, 0, s};
}

// Each click has one kind, so one of the three calls runs for it before the next click is looked
// at.
void run(ForceAllocation& a, const std::vector<Click>& clicks) {
    for (const auto& c : clicks) {
        if (c.kind == Click::Choose) ChooseForceLevel(a, c.power, c.level);
        if (c.kind == Click::Reset) ResetForcePower(a, c.power);
        if (c.kind == Click::Side) SelectBotSide(a, c.side);
    }
}

std::vector<Click> allAtThree(std::initializer_list<ForcePower> powers) {
    std::vector<Click> out;
    for (auto p : powers)
        out.push_back(choose(p, 3));
    return out;
}
// The left list is taken by value and extended, so shared lists such as neutral can be used in
// several rows without growing.
std::vector<Click> operator+(std::vector<Click> a, const std::vector<Click>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The expected points come from four sums. Neutral powers at 3 cost 8 + 10 + 10 + 12 + 15 = 55,
// the Light group 10 + 12 + 15 + 18 = 55, the Dark group the same 55, and the sabers 13 + 13 + 18
// = 44. So neutral with sabers leaves 1 point, which Absorb 1 takes to exactly 0 without an error;
// the error text starts below 0.
TEST(ForcePoints, AreRecomputedFromTheWholeBudget) {
    const auto neutral = allAtThree({Jump, Push, Pull, Speed, View});
    const auto light = allAtThree({Absorb, Heal, Protect, Invisibility});
    const auto dark = allAtThree({Grip, Drain, Lightning, Rage});
    const auto sabers = allAtThree({Attack, Defence, Throw});
    struct Row {
        const char* what;
        std::vector<Click> clicks;
        std::string points;
        std::string_view error;
    } rows[] = {
        {"start", {}, "100", ""},
        {"Jump 2", {choose(Jump, 2)}, "98", ""},
        {"Jump 2 then 3 charges 8, not 2 + 8", {choose(Jump, 2), choose(Jump, 3)}, "92", ""},
        {"Throw 2", {choose(Throw, 2)}, "90", ""},
        {"a lower level lowers the charge", {choose(Throw, 2), choose(Throw, 1)}, "96", ""},
        {"Attack 2 and Defence 3", {choose(Attack, 2), choose(Defence, 3)}, "82", ""},
        {"resetting Attack leaves it at 1", {choose(Attack, 2), choose(Defence, 3), reset(Attack)}, "87", ""},
        {"reset of a power never raised", {choose(Push, 1), reset(Speed)}, "99", ""},
        {"neutral and Light at 3", neutral + light, "-10", "ERROR!"},
        {"then View reset", neutral + light + std::vector{reset(View)}, "5", ""},
        {"exactly 0", neutral + sabers + std::vector{choose(Absorb, 1)}, "0", ""},
        {"just below", neutral + sabers + std::vector{choose(Absorb, 1), choose(Heal, 1)}, "-2", "ERROR!"},
        {"lowest, Light", neutral + light + sabers, "-54", "ERROR!"},
        {"lowest, Dark", std::vector{side(BotSide::Dark)} + neutral + dark + sabers, "-54", "ERROR!"},
        {"overspending is accepted", neutral + light + sabers + std::vector{choose(Jump, 2)}, "-48",
         "ERROR!"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        auto a = started();
        run(a, row.clicks);
        EXPECT_EQ(a.pointsText(), row.points);
        EXPECT_EQ(a.errorText(), row.error);
        // A second refresh must change nothing. If it took the charges off the points already
        // left, Jump at 3 would fall from 92 to 84.
        RefreshPointsLeft(a);
        EXPECT_EQ(a.pointsText(), row.points);
        EXPECT_EQ(a.errorText(), row.error);
    }
}

// The frames follow the side: exactly one of the two groups is enabled.
void expectSide(const ForceAllocation& a, int side, std::string_view name) {
    EXPECT_EQ(a.botSide, side);
    EXPECT_EQ(a.sideName(), name);
    EXPECT_EQ(a.lightGroupEnabled, side == 1);
    EXPECT_EQ(a.darkGroupEnabled, side == 2);
}

// The first clicks charge 12 + 7 + 8 + 4 = 31. Going Dark gives back the 19 of Heal and Protect
// and keeps the 12 of Jump and Throw, which leaves 88.
TEST(ForceSide, DarkResetsTheLightSidePowersOnly) {
    auto a = started();
    run(a, {choose(Heal, 3), choose(Protect, 2), choose(Jump, 3), choose(Throw, 1)});
    ASSERT_EQ(a.pointsText(), "69");
    SelectBotSide(a, BotSide::Dark);
    expectSide(a, 2, "Dark");
    for (auto p : {Absorb, Heal, Protect, Invisibility})
        expectAtBase(a, p);
    EXPECT_EQ(a.level[index(Jump)], 3);
    EXPECT_EQ(a.level[index(Throw)], 1);
    EXPECT_EQ(a.pointsText(), "88");
}

// Heal's charge goes when Dark is chosen, and those of Grip and Rage go on the way back. Only
// Attack's 5 remain, so 95 are left; Heal is in the checked list to show that returning to Light
// does not bring its level back.
TEST(ForceSide, LightAfterDarkResetsTheDarkSideAndRestoresNothing) {
    auto a = started();
    run(a, {choose(Heal, 3), side(BotSide::Dark), choose(Grip, 3), choose(Rage, 1), choose(Attack, 2)});
    SelectBotSide(a, BotSide::Light);
    expectSide(a, 1, "Light");
    for (auto p : {Grip, Drain, Lightning, Rage, Heal})
        expectAtBase(a, p);
    EXPECT_EQ(a.level[index(Attack)], 2);
    EXPECT_EQ(a.pointsText(), "95");
}

TEST(ForceSide, ChoosingTheSameSideAgainChangesNothing) {
    for (auto s : {BotSide::Light, BotSide::Dark}) {
        auto a = started();
        SelectBotSide(a, s);
        // The second power belongs to the chosen side, because a reset wrongly run on choosing
        // that side again would show there.
        run(a, {choose(Jump, 2), choose(s == BotSide::Light ? Heal : Drain, 2)});
        const ForceAllocation before = a;
        SelectBotSide(a, s);
        EXPECT_EQ(a.level, before.level);
        EXPECT_EQ(a.charge, before.charge);
        expectSide(a, s == BotSide::Light ? 1 : 2, s == BotSide::Light ? "Light" : "Dark");
    }
}

} // namespace
} // namespace vantrel
