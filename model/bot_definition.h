#pragma once
// Every value of one bot, held as the text of its control (UTF-8), and the tables that name,
// caption and default those values. The windows and the writers read the same tables.

#include "attachments_chat.h"
#include "force_allocation.h"
#include "message.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace vantrel {

inline constexpr std::string_view kBotNamePlaceholder = "Bot name...";

struct GeneralParameter {
    std::string_view label;        // "Label1"
    std::string_view caption;      // "Reflex"
    std::string_view labelTooltip; // empty: none
    std::string_view box;          // "Text2"
    std::string_view boxTooltip;
    std::string_view defaultText;
    std::string_view key; // key in the GeneralBotInfo block
};
inline constexpr std::size_t kGeneralCount = 11;
extern const std::array<GeneralParameter, kGeneralCount> kGeneralParameters;

struct WeaponWeight {
    std::string_view label;   // "Label30"
    std::string_view caption; // "Stun baton"
    std::string_view box;     // "Text14"
    std::string_view defaultText;
    std::string_view id; // key in the BotWeaponWeights block
};
inline constexpr std::size_t kWeaponCount = 13;
extern const std::array<WeaponWeight, kWeaponCount> kWeaponWeights;

struct Character {
    std::string_view entry;
    std::string_view model;
};
extern const std::array<Character, 29> kCharacters;
inline constexpr std::string_view kDefaultCharacter = "Kyle";

struct Rgb {
    int r, g, b;
};
struct SaberColour {
    std::string_view entry;
    std::string_view number;
    Rgb background;
};
extern const std::array<SaberColour, 6> kSaberColours;

// Whole-text, case-sensitive lookups; nullopt for anything typed that is not an entry.
std::optional<std::string_view> modelOfCharacter(std::string_view entry);
const SaberColour* findSaberColour(std::string_view entry);

// The Other options fields Create reads, beside the chat groups: the window builds their controls
// from these rows, and Create's messages name a field by its caption.
struct OtherOptionsField {
    std::string_view label;          // "Label18"
    std::string_view labelText;      // "Name:"
    std::string_view control;        // "Text19"
    std::string_view caption;        // "Name": the field in messages
    std::string_view accessibleName; // "Bot name credit"
    std::string_view tooltip;        // empty: none
    int maxTyped = 0;                // 0: no limit
};
enum class OtherField {
    BotPath,
    SaberColour,
    Model,
    BotNameCredit,
    CreatorName,
    CreatorEmail,
    CreatorIcq,
    Comment,
    Attachments
};
inline constexpr std::size_t kOtherFieldCount = 9;
extern const std::array<OtherOptionsField, kOtherFieldCount> kOtherOptionsFields;
inline const OtherOptionsField& otherOptionsField(OtherField f) {
    return kOtherOptionsFields[static_cast<std::size_t>(f)];
}

// The fields of the Other options window that the Create command reads.
struct OtherOptions {
    std::string botPath;
    std::string saberColourNumber = "0";
    std::string model = std::string(kDefaultCharacter);
    std::string characterChoice = std::string(kDefaultCharacter);
    std::string botNameCredit;
    std::string creatorName;
    std::string creatorEmail;
    std::string creatorIcq;
    std::string comment;
    std::string attachmentList; // CR LF between entries
    std::array<std::string, kChatGroupCount> chat;

    // The contents the window's load routine sets up for a bot of that name.
    static OtherOptions loadedFor(std::string_view botName);
};

// "Enter bot name!" for the empty bot name, which "Other options" and Create refuse; any other
// text, blanks included, passes.
std::optional<Message> botNameRefusal(std::string_view botName);
// The same message when the Other options load finds its bot-name credit empty or one space; the
// load goes on all the same.
std::optional<Message> loadedNameComplaint(std::string_view botNameCredit);

// A value box of the main window by its table and row.
struct ValueBox {
    enum class Table { Weapons, General } table;
    std::size_t row;
    bool operator==(const ValueBox&) const = default;
};

struct BotDefinition;
// The box the "Enter all values!" checks find empty first, in their order: the weapon weights from
// the first, then the general parameters; nullopt when every one holds text.
std::optional<ValueBox> firstEmptyValue(const BotDefinition& d);

struct BotDefinition {
    std::string botName = std::string(kBotNamePlaceholder);
    std::array<std::string, kGeneralCount> general;
    std::array<std::string, kWeaponCount> weapons;
    ForceAllocation force;
    OtherOptions other;

    // Every main-window field at its default text; Other options as their load routine sets them.
    static BotDefinition defaults(std::string_view botName);
};

} // namespace vantrel
