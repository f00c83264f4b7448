/*
 * Keeps the force powers of one bot within a points scheme: a static table gives the levels and
 * costs, and the functions change an allocation by looking up rows in it. Choosing a level stores
 * that level with its full cost, and resetting returns the power to its base level at no charge.
 * Points left are worked out from the charges on request, so a change needs no separate update of
 * a total. Picking a side also resets the powers of the opposite side.
 */
#include "force_allocation.h"

#include <numeric>

namespace vantrel {

namespace {
using enum ForcePower;
using G = PowerGroup;

// Builds a row for a power that starts at level 0 and offers levels 1 to 3.
constexpr ForcePowerInfo row3(ForcePower p, std::string_view frame, std::string_view label,
                              std::string_view caption, G group, LevelOption a, LevelOption b, LevelOption c,
                              std::string_view reset) {
    return {p, frame, label, caption, 0, group, {a, b, c}, 3, reset};
}
// Jump, Attack and Defence: level 1 is free and is the base level, so only levels 2 and 3 are offered.
constexpr ForcePowerInfo row2(ForcePower p, std::string_view frame, std::string_view label,
                              std::string_view caption, G group, LevelOption a, LevelOption b,
                              std::string_view reset) {
    // The third slot is a blank option with level 0 and an empty name; the count of 2 keeps loops
    // from reaching it.
    return {p, frame, label, caption, 1, group, {a, b, LevelOption{}}, 2, reset};
}
} // namespace

// Rows must follow the order of ForcePower, since powerInfo indexes the table by enum value. Each
// cost is the sum of the captions up to that level: Grip shows 1, 3 and 6 and charges 1, 4 and 10.
const std::array<ForcePowerInfo, kPowerCount> kForcePowers = {{
    row2(Jump, "Frame8", "Label12", "Jump", G::Neutral, {"Option1", "2", 2, 2}, {"Option2", "6", 3, 8},
         "Command1"),
    row3(Push, "Frame9", "Label14", "Push", G::Neutral, {"Option3", "1", 1, 1}, {"Option4", "3", 2, 4},
         {"Option5", "6", 3, 10}, "Command2"),
    row3(Pull, "Frame10", "Label15", "Pull", G::Neutral, {"Option6", "1", 1, 1}, {"Option7", "3", 2, 4},
         {"Option8", "6", 3, 10}, "Command3"),
    row3(Speed, "Frame11", "Label16", "Speed", G::Neutral, {"Option9", "2", 1, 2}, {"Option10", "4", 2, 6},
         {"Option11", "6", 3, 12}, "Command4"),
    row3(View, "Frame12", "Label17", "View", G::Neutral, {"Option12", "2", 1, 2}, {"Option13", "5", 2, 7},
         {"Option14", "8", 3, 15}, "Command5"),
    row3(Absorb, "Frame13", "Label18", "Absorb", G::LightSide, {"Option15", "1", 1, 1},
         {"Option16", "3", 2, 4}, {"Option17", "6", 3, 10}, "Command6"),
    row3(Heal, "Frame14", "Label19", "Heal", G::LightSide, {"Option18", "2", 1, 2}, {"Option19", "4", 2, 6},
         {"Option20", "6", 3, 12}, "Command7"),
    row3(Protect, "Frame15", "Label20", "Protect", G::LightSide, {"Option21", "2", 1, 2},
         {"Option22", "5", 2, 7}, {"Option23", "8", 3, 15}, "Command8"),
    row3(Invisibility, "Frame16", "Label21", "Invisibility", G::LightSide, {"Option24", "4", 1, 4},
         {"Option25", "6", 2, 10}, {"Option26", "8", 3, 18}, "Command9"),
    row3(Grip, "Frame17", "Label22", "Grip", G::DarkSide, {"Option27", "1", 1, 1}, {"Option28", "3", 2, 4},
         {"Option29", "6", 3, 10}, "Command10"),
    row3(Drain, "Frame18", "Label23", "Drain", G::DarkSide, {"Option30", "2", 1, 2}, {"Option31", "4", 2, 6},
         {"Option32", "6", 3, 12}, "Command11"),
    row3(Lightning, "Frame19", "Label24", "Lightning", G::DarkSide, {"Option33", "2", 1, 2},
         {"Option34", "5", 2, 7}, {"Option35", "8", 3, 15}, "Command12"),
    row3(Rage, "Frame20", "Label25", "Rage", G::DarkSide, {"Option36", "4", 1, 4}, {"Option37", "6", 2, 10},
         {"Option38", "8", 3, 18}, "Command13"),
    row2(Attack, "Frame21", "Label26", "Attack", G::Saber, {"Option39", "5", 2, 5}, {"Option40", "8", 3, 13},
         "Command14"),
    row2(Defence, "Frame22", "Label27", "Defence", G::Saber, {"Option41", "5", 2, 5},
         {"Option42", "8", 3, 13}, "Command15"),
    row3(Throw, "Frame23", "Label28", "Throw", G::Saber, {"Option43", "4", 1, 4}, {"Option44", "6", 2, 10},
         {"Option45", "8", 3, 18}, "Command16"),
}};

// Rows follow the order of PowerGroup, so index(PowerGroup) finds the right one.
const std::array<PowerGroupInfo, 4> kPowerGroups = {{
    {G::Neutral, "Frame4", ""},
    {G::LightSide, "Frame5", "Light side"},
    {G::DarkSide, "Frame6", "Dark side"},
    {G::Saber, "Frame7", "Light Sabre"},
}};

const ForcePowerInfo& powerInfo(ForcePower p) {
    return kForcePowers[index(p)];
}

// Goes negative when overspent, as nothing here caps the charges. All neutral, light and saber
// powers at level 3 cost 55 + 55 + 44 = 154, which leaves -54.
int ForceAllocation::pointsLeft() const {
    return kForceBudget - std::accumulate(charge.begin(), charge.end(), 0);
}

// Base levels have no option of their own, so a power at its base gives null and callers must
// check for it.
const LevelOption* ForceAllocation::selectedOption(ForcePower p) const {
    const auto& info = powerInfo(p);
    for (std::size_t i = 0; i < info.optionCount; ++i)
        if (info.options[i].level == level[index(p)]) return &info.options[i];
    return nullptr;
}

void InitForceAllocation(ForceAllocation& a) {
    for (const auto& info : kForcePowers) {
        a.level[index(info.power)] = info.baseLevel;
        a.charge[index(info.power)] = 0;
    }
    a.botSide = sideNumber(BotSide::Light);
}

// The budget is not checked, so a choice may overspend. Going from Push level 3 to level 1 changes
// its charge from 10 to 1 and gives back 9 points. A level without an option, such as 1 for Jump,
// changes nothing; ResetForcePower is the way back to base.
void ChooseForceLevel(ForceAllocation& a, ForcePower p, int level) {
    const auto& info = powerInfo(p);
    // Stopping at optionCount matters for two-option rows: their blank slot would match level 0
    // and put the power below its base level.
    for (std::size_t i = 0; i < info.optionCount; ++i) {
        if (info.options[i].level == level) {
            // Replaces the earlier charge: a lower level lowers it.
            a.charge[index(p)] = info.options[i].cost;
            a.level[index(p)] = level;
            return;
        }
    }
}

void ResetForcePower(ForceAllocation& a, ForcePower p) {
    a.charge[index(p)] = 0;
    a.level[index(p)] = powerInfo(p).baseLevel;
}

std::string RefreshPointsLeft(const ForceAllocation& a) {
    return a.pointsText();
}

// Neutral and saber powers keep their levels. With Grip at level 3 and Push at level 2, 86 points
// are left; choosing Light resets Grip and leaves 96.
void SelectBotSide(ForceAllocation& a, BotSide side) {
    const bool light = side == BotSide::Light;
    a.botSide = sideNumber(side);
    const PowerGroup other = light ? PowerGroup::DarkSide : PowerGroup::LightSide;
    for (const auto& info : kForcePowers)
        if (info.group == other) ResetForcePower(a, info.power);
    a.lightGroupEnabled = light;
    a.darkGroupEnabled = !light;
}

// Option names are unique across the table, so the first match is the right one: "Option28" gives
// Grip, level 2, cost 4. The pointer refers to the static table and needs no freeing.
std::optional<OptionRef> findLevelOption(std::string_view name) {
    for (const auto& info : kForcePowers)
        for (std::size_t i = 0; i < info.optionCount; ++i)
            if (info.options[i].name == name) return OptionRef{info.power, &info.options[i]};
    return std::nullopt;
}

} // namespace vantrel
