#pragma once
// How the game itself reads Vantrel's two files: the personality file (botfiles/<name>.jkb) and the
// roster entry (scripts/<name>.bot). It follows the game's own rules, quirks included, and knows
// nothing of the writers, so Create and the tests can ask what the game would really get from their bytes.
// Input and output are the raw bytes of the file (Windows-1252); nothing is decoded.

#include "game_names.h"
#include "game_numbers.h"

#include <array>
#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vantrel::game {

// The personality file is read into a buffer of this size, its terminating NUL included.
inline constexpr std::size_t kPersonalityLimit = 131072;
// The text from the first BEGIN_CHAT_GROUPS to the end must be shorter than this.
inline constexpr std::size_t kChatLimit = 8192;
// A chat line longer than this is never said.
inline constexpr std::size_t kChatLineLimit = 128;
// The bot's chat buffer, its end byte included: a line with its names filled in must stay below it.
inline constexpr std::size_t kChatBuffer = 128;
// The longest player name the game keeps (a %s or %a becomes one).
inline constexpr std::size_t kPlayerNameMax = 35;
inline constexpr int kMaxAttachments = 4;
// A roster file of this size or more is skipped.
inline constexpr std::size_t kRosterLimit = 8192;
// The info string one roster entry becomes ("\key\value..."), its NUL included, must fit in this.
inline constexpr std::size_t kInfoLimit = 1024;

// The game's fixed buffers (each size includes the terminating NUL). Longer text is written past them.
inline constexpr std::size_t kValueBuffer = 1024;      // a key's value in a block, its trailing CR included
inline constexpr std::size_t kBlockBuffer = 65536;     // a block's content
inline constexpr std::size_t kAttachmentNameMax = 63;  // bytes of an attachment's name
inline constexpr std::size_t kAttachmentLevelMax = 15; // bytes of an attachment's level text
// What the game keeps of roster values (longer ones are cut).
inline constexpr std::size_t kModelMax = 63;
inline constexpr std::size_t kPersonalityPathMax = 143;
// "scripts/" + the file's name must fit a 128-byte buffer with its NUL.
inline constexpr std::size_t kBotFileNameMax = 128 - 1 - 8;
// One roster word; the rest of a longer one is lost.
inline constexpr std::size_t kTokenMax = 1023;

inline constexpr std::array<std::string_view, 11> kGeneralKeys = {
    "reflex",      "accuracy",      "turnspeed", "turnspeed_combat", "maxturn",         "perfectaim",
    "chatability", "chatfrequency", "hatelevel", "camper",           "saberspecialist",
};
// The general values the game reads with atof; it reads the others, the weapon weights and the
// attachment levels with atoi.
inline constexpr std::array<std::string_view, 4> kFractionKeys = {"accuracy", "turnspeed", "turnspeed_combat",
                                                                  "maxturn"};
NumberKind numberKindOf(std::string_view generalKey);

// Force points: a server gives 100 at most and 75 at its default rank; the game charges Saber Attack
// and Saber Defence level 1 a point each, which the program counts as free.
inline constexpr int kMostForcePoints = 100;
inline constexpr int kDefaultRankForcePoints = 75;
inline constexpr int kSaberPointsCharged = 2;

inline constexpr std::array<std::string_view, 13> kWeaponIds = {
    "WP_STUN_BATON", "WP_SABER",     "WP_BRYAR_PISTOL", "WP_BLASTER",   "WP_DISRUPTOR",
    "WP_BOWCASTER",  "WP_REPEATER",  "WP_DEMP2",        "WP_FLECHETTE", "WP_ROCKET_LAUNCHER",
    "WP_THERMAL",    "WP_TRIP_MINE", "WP_DET_PACK",
};
inline constexpr std::array<std::string_view, 9> kChatGroupNames = {
    "Died",
    "Killed",
    "BelovedKilled",
    "Hatred",
    "KilledHatedOne",
    "KilledOnPurposeByLove",
    "GeneralGreetings",
    "ResponseGreetings",
    "OrderAccepted",
};

// The game's order of the 18 digits after "R-S-" in forceinfo.
enum class GamePower {
    Heal,
    Jump,
    Speed,
    Push,
    Pull,
    MindTrick,
    Grip,
    Lightning,
    Rage,
    Protect,
    Absorb,
    TeamHeal,
    TeamEnergize,
    Drain,
    Sight,
    SaberAttack,
    SaberDefence,
    SaberThrow,
};

// The text up to the first NUL: all the game ever sees of a file.
std::string_view visibleText(std::string_view bytes);

// Where the occurrence of a block name that the game counts starts: it must follow an LF and have
// "{" two bytes after its end. nullopt when none counts.
std::optional<std::size_t> findBlockName(std::string_view text, std::string_view name);
// A block's content (between its "{" and the matching "}", or to the end of the text when no "}"
// closes it), or nullopt when the block is not found.
std::optional<std::string> findBlock(std::string_view text, std::string_view name);
// A key's value inside a block's content: the rest of its line after blanks, a trailing CR kept.
std::optional<std::string> findValue(std::string_view block, std::string_view key);

struct Attachment {
    std::string name;
    int level = 0;
    std::string levelText; // the level as the game copies it, before its conversion
    bool operator==(const Attachment&) const = default;
};

struct Personality {
    bool loaded = false;       // false: too large, the game refuses the whole file
    bool generalFound = false; // without GeneralBotInfo the game reads nothing else
    std::map<std::string, std::string, std::less<>> general; // key -> value text, found keys only
    bool weaponsFound = false;                               // not found: the game keeps its built-in weights
    std::map<std::string, std::string, std::less<>> weapons;
    bool attachmentsFound = false;
    std::vector<Attachment> attachments;
    // Each block's content as the game finds it (empty when not found).
    std::string generalBlock, weaponsBlock, attachmentsBlock;
    // Bytes from the first BEGIN_CHAT_GROUPS to the end of the text; 0 when there is none.
    std::size_t chatSection = 0;
    // Chat is read only when chatability is not 0 and the chat section is small enough.
    bool chatRead = false;
    // Found groups only; each line as the game holds it (CR and TAB dropped).
    std::map<std::string, std::vector<std::string>, std::less<>> chat;

    // The general values as the game converts them; a missing key reads as 0.
    int generalInt(std::string_view key) const;
    double generalFloat(std::string_view key) const;
    int weaponWeight(std::string_view id) const;
    // The forceinfo string exactly as the game copies it (its trailing CR included).
    std::optional<std::string> forceinfo() const;
};

Personality readPersonality(std::string_view bytes);

// One digit of a forceinfo string "R-S-" + 18 digits; nullopt when that position is no digit.
std::optional<int> forceLevel(std::string_view forceinfo, GamePower power);
std::optional<int> forceSide(std::string_view forceinfo);
bool isSaid(std::string_view chatLine);

// The name markers the game fills in a chat group's lines: %s (the player the event is about) and
// %a (the second one).
struct ChatMarkers {
    bool s = false;
    bool a = false;
};
ChatMarkers markersOf(std::string_view group);
// Where a chat line holds a "%" the game does not fill with a name ("%%" included): it eats the byte
// after it and leaves a stale one (or, at the line's end, runs on into the next lines), and what
// reaches the players shows "." for it. nullopt when none.
std::optional<std::size_t> strayPercent(std::string_view line, std::string_view group);
// The line's length once the game has filled in its markers, each name at its longest.
std::size_t longestFilled(std::string_view line, std::string_view group);
// Which line each pick of the game's line search copies, for picks 1 to n of a group with n lines
// (each line as the game holds it), the group's text written with CR LF line ends. The game drops
// CRs in place, so a pick that runs past the lines copies what is left of the written text (""
// or a CR: nothing said); nullopt: it runs past that too, into memory no one knows. One pass for
// all the picks.
std::vector<std::optional<std::string>> pickedLines(const std::vector<std::string>& lines);
// What the engine's say command makes of a line: its words as the console splits them ("//" ends
// the line, "/* */" and double quotes go, control bytes and bytes from 0x80 up are blanks), joined
// by one blank.
std::string saidAs(std::string_view line);
// The same line with its runs of blanks as one and none at its ends: what a player reads.
std::string collapsedBlanks(std::string_view line);

// The roster's tokenizer: splits at bytes <= space and at bytes >= 0x80, skips comments, and
// takes a quoted token whole. `sameLine` stops at a line end before the token (returns "").
class Tokens {
public:
    explicit Tokens(std::string_view text)
        : text_(text) {}
    // nullopt at the end of the text; "" when `sameLine` and the line ends first.
    std::optional<std::string> next(bool sameLine = false);

private:
    // Past blanks and comments to the next token; false at the end. `newLine`: a line end was passed.
    bool skipToToken(bool& newLine);
    std::string_view text_;
    std::size_t pos_ = 0;
};

struct RosterEntry {
    // The pairs the info string keeps, in the order they were read.
    std::vector<std::pair<std::string, std::string>> info;
    bool closed = false; // its "}" was found
    std::optional<std::string> value(std::string_view key) const;
};

struct Roster {
    bool loaded = false; // false: the file is too large and skipped
    std::vector<RosterEntry> entries;
};

Roster readRoster(std::string_view bytes);

// The path the game opens for a roster entry's personality value: one leading / or \ stripped.
std::string personalityPath(std::string_view value);
// The same path as the archive finds it: "\\" as "/", and without letter case (lower case here).
std::string archivePath(std::string_view value);
// The engine refuses to open a path holding "..", "::" or "q3key" (in any letter case). Returns the
// refused piece as the path holds it, or nullopt.
std::optional<std::string> refusedPathPiece(std::string_view path);

// Characters the maintained engine (JK2MV) refuses in any path it opens.
inline constexpr std::string_view kPathRefusedChars = "<>:\"|?*";

// The length of the userinfo the game builds when it adds the bot of this entry to `team`, its end
// byte left out, with a handicap set. The game's buffer holds 1023 and the end.
std::size_t userinfoLength(const RosterEntry& entry, std::string_view team = kLongestTeam);
inline constexpr std::size_t kUserinfoMax = kInfoLimit - 1;
// Anywhere in a roster file, this hides the bots after it from the game's menu.
inline constexpr std::string_view kStopMark = "@STOPHERE";

} // namespace vantrel::game
