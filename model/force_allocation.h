#pragma once
// The sixteen force powers, their level options and costs, and the allocation of one bot:
// levels, charged costs, side, and the budget of 100 points.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vantrel {

enum class ForcePower {
    Jump,
    Push,
    Pull,
    Speed,
    View,
    Absorb,
    Heal,
    Protect,
    Invisibility,
    Grip,
    Drain,
    Lightning,
    Rage,
    Attack,
    Defence,
    Throw,
};
inline constexpr std::size_t kPowerCount = 16;
inline constexpr int kForceBudget = 100;

enum class PowerGroup { Neutral, LightSide, DarkSide, Saber };

// One level option: the caption the user sees is the extra cost over the level below;
// the power is charged the cumulative cost.
struct LevelOption {
    std::string_view name; // designer name, "Option27"
    std::string_view caption;
    int level = 0;
    int cost = 0;
};

struct ForcePowerInfo {
    ForcePower power;
    std::string_view rowFrame; // "Frame17"
    std::string_view label;    // "Label22"
    std::string_view caption;  // "Grip"
    int baseLevel = 0;
    PowerGroup group = PowerGroup::Neutral;
    std::array<LevelOption, 3> options; // left to right by level; two-option rows leave the last empty
    std::size_t optionCount = 0;
    std::string_view resetButton; // "Command10"
};

extern const std::array<ForcePowerInfo, kPowerCount> kForcePowers;

const ForcePowerInfo& powerInfo(ForcePower p);
// The position of a power in kForcePowers and in the allocation's arrays.
constexpr std::size_t index(ForcePower p) {
    return static_cast<std::size_t>(p);
}

// The position of a group in kPowerGroups.
constexpr std::size_t index(PowerGroup g) {
    return static_cast<std::size_t>(g);
}

struct PowerGroupInfo {
    PowerGroup group;
    std::string_view frame;   // "Frame5"
    std::string_view caption; // "Light side"
};
extern const std::array<PowerGroupInfo, 4> kPowerGroups;

enum class BotSide : std::int16_t { Light = 1, Dark = 2 };
// The bot side as the personality file writes it: 1 Light, 2 Dark.
constexpr std::int16_t sideNumber(BotSide s) {
    return static_cast<std::int16_t>(s);
}

// The force part of a bot definition. Points left are derived from the charges, never stored.
struct ForceAllocation {
    std::array<int, kPowerCount> level{};
    std::array<int, kPowerCount> charge{};
    std::int16_t botSide = sideNumber(BotSide::Light);
    // Mirror the enabled state of the two side frames; the Dark frame starts disabled with the window.
    bool lightGroupEnabled = true;
    bool darkGroupEnabled = false;

    // "Light" or "Dark", derived from the side so the two never disagree.
    std::string sideName() const { return botSide == sideNumber(BotSide::Light) ? "Light" : "Dark"; }
    int pointsLeft() const;
    std::string pointsText() const { return std::to_string(pointsLeft()); }
    // The error label: "ERROR!" while the budget is overspent.
    std::string_view errorText() const { return pointsLeft() < 0 ? "ERROR!" : ""; }
    // The option that shows the current level, or none at the base level.
    const LevelOption* selectedOption(ForcePower p) const;
};

void InitForceAllocation(ForceAllocation& a);
void ChooseForceLevel(ForceAllocation& a, ForcePower p, int level);
void ResetForcePower(ForceAllocation& a, ForcePower p);
// The points box text for a refresh click: the points update without the error label.
std::string RefreshPointsLeft(const ForceAllocation& a);
void SelectBotSide(ForceAllocation& a, BotSide side);

// The 45 level options by designer name, for wiring and tests.
struct OptionRef {
    ForcePower power;
    const LevelOption* option;
};
std::optional<OptionRef> findLevelOption(std::string_view name);

} // namespace vantrel
