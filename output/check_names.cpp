// The names and the roster entry: the bot's name as the players see it, the roster file the game
// loads, the values it keeps of the entry, the model the other players receive and the userinfo
// the bot joins with.

#include "game_check.h"
#include "game_check_parts.h"

#include "character_names.h"
#include "windows1252.h"

#include <algorithm>
#include <array>

namespace vantrel {

using namespace check;

namespace {

// Tests the name alone, before the rules that need the composed entry. CreateBot applies the same
// bound to the typed name before it reads anything else of the bot; here the name is counted as
// the files hold it.
std::optional<Message> rosterFileName(const BotFiles& b) {
    const Place name = b.field(K::BotName);
    // The 4 are the characters of ".bot", which the game puts behind the name in the same buffer.
    constexpr std::size_t kMax = g::kBotFileNameMax - 4;
    if (name.text().size() <= kMax) return std::nullopt;
    return refusal(name.named() + " is " + chars(name.text().size()) + " long; the game has room for " +
                       std::to_string(kMax) + " and would write past its memory (a server may crash)",
                   "Shorten the name");
}

// What the game's name cleaning does first to a name it changes.
std::string whyCleaned(std::string_view name, const std::string& seen) {
    // nameSeen calls this only for a name that cleaning changed. The tests run in a fixed order
    // and the first match is the reason given, even when several apply. front() and back() below
    // need a name that is not empty.
    if (seen == g::kNamelessName) return "it holds no character but colour codes and blanks";
    if (name.front() == ' ') return "the game drops blanks at the start of a name";
    // Stops one short of the end so that name[i + 1] exists; a "^" in last place is left to the
    // test after the loop.
    for (std::size_t i = 0; i + 1 < name.size(); ++i) {
        if (name[i] != '^') continue;
        if (g::isBlackColour(name[i + 1]))
            return "the game removes " + shown(name.substr(i, 2)) + " (black) from names";
        // Steps over the character behind the "^", so a pair is read as one unit: in "^^0" the
        // first two characters form a pair and the "0" counts as plain text, not as the code "^0".
        ++i;
    }
    if (name.back() == '^') return "the game drops a \"^\" at the end of a name";
    // Looks for a run one blank longer than the limit, so a run of exactly kNameBlanksMax passes.
    if (name.find(std::string(g::kNameBlanksMax + 1, ' ')) != std::string_view::npos)
        return "the game keeps at most " + std::to_string(g::kNameBlanksMax) + " blanks in a row";
    // What is left once the other causes are ruled out is the length.
    return "the game keeps " + chars(g::kNetNameMax) + " of a name";
}

// The players see the name the game makes of the roster's, and other bots find it by that name.
std::optional<Message> nameSeen(const BotFiles& b) {
    const Place name = b.field(K::BotName);
    const std::string seen = g::cleanedName(name.text());
    // Only a name that comes through the cleaning byte for byte passes.
    if (seen == name.text()) return std::nullopt;
    return refusal(name.named() + " would be seen by the players as " + shown(seen) + ": " +
                       whyCleaned(name.text(), seen),
                   "Change the name");
}

// The message speaks of "%" alone because CreateBot has already turned away names with a byte of
// 0x80 or more, through botNameRefusedByGame, before the files are composed.
std::optional<Message> nameSent(const BotFiles& b) {
    const Place name = b.field(K::BotName);
    if (g::firstDotted(name.text()) != std::string_view::npos)
        return refusal(name.named() + " would reach the other players as " +
                           shown(g::sentString(name.text())) + ": the game sends \"%\" as \".\"",
                       "Change the name");
    if (has(name.text(), "@@@"))
        return refusal(name.named() + " holds \"@@@\", which some servers show the players as \"...\"",
                       "Change the name");
    return std::nullopt;
}

// Picks the field that rosterFileSize and userinfo advise to shorten. The comparison is strict, so
// a tie stays with the name: with a name of 10, a model of 10 and a path of 24 the path is
// returned, but with a path of 10 it is the name.
Place largestRosterValue(const BotFiles& b) {
    Place big = b.field(K::BotName);
    for (const Place& p : b.placesOf({K::Model, K::SaberColour, K::BotPath}))
        if (p.text().size() > big.text().size()) big = p;
    return big;
}

std::optional<Message> rosterFileSize(const BotFiles& b) {
    // The size is that of the whole composed file, not of the values alone. A file of exactly
    // kRosterLimit is already refused; one byte less passes.
    if (b.bot.size() < g::kRosterLimit) return std::nullopt;
    const Place big = largestRosterValue(b);
    return refusal("The roster entry file would be " + chars(b.bot.size()) +
                       " long; the game skips a .bot file of " + chars(g::kRosterLimit) + " or more",
                   "Shorten " + big.named() + " (" + chars(big.text().size()) + ")");
}

// Searches the values one by one instead of the composed file, so that the message can name the
// field to change.
std::optional<Message> stopMark(const BotFiles& b) {
    for (const Place& p : b.placesOf({K::BotName, K::Model, K::SaberColour, K::BotPath}))
        if (has(p.text(), g::kStopMark))
            return refusal(p.named() + " holds \"@STOPHERE\"; the game's menu stops reading the roster "
                                       "file there and would not list the bot",
                           "Remove it");
    return std::nullopt;
}

// The roster key of a field and what the bot loses when the game drops it.
struct RosterKey {
    K kind;
    std::string_view key;
    // Completes a sentence after ", so " in infoChar and rosterReadBack, hence the small first
    // letter and no full stop.
    std::string_view lost;
};
// Holds one row for each kind of field that rosterValues goes through. The order of the rows is
// also the order in which userinfo adds the pairs.
constexpr auto kRosterKeys = std::to_array<RosterKey>({
    {K::BotName, "name", "the bot could not be added by its name"},
    {K::Model, "model", "the bot would wear the default model"},
    {K::SaberColour, "color1", "the saber would get the default colour"},
    {K::BotPath, "personality", "the bot would have no personality"},
});
// The search result is used without a test for the end, so the kind must have a row in
// kRosterKeys. A kind added to rosterValues needs its row there first.
const RosterKey& rosterKey(K kind) {
    return *std::find_if(kRosterKeys.begin(), kRosterKeys.end(),
                         [&](const RosterKey& k) { return k.kind == kind; });
}

// Counted from the values as typed, for the longest team the console takes: the game drops the
// ones that do not fit before it gets there.
std::optional<Message> userinfo(const BotFiles& b) {
    g::RosterEntry typed;
    for (const RosterKey& k : kRosterKeys)
        typed.info.emplace_back(k.key, b.field(k.kind).text());
    const std::size_t n = g::userinfoLength(typed);
    // A length of exactly kUserinfoMax still fits.
    if (n <= g::kUserinfoMax) return std::nullopt;
    const Place big = largestRosterValue(b);
    return refusal("With the team \"" + std::string(g::kLongestTeam) + "\" the bot takes " + chars(n) + ", " +
                       std::to_string(g::kUserinfoMax) +
                       " at most: the game would lose values or stop the map",
                   "Shorten " + big.named() + " (" + chars(big.text().size()) + ")");
}

std::optional<Message> infoChar(const BotFiles&, const Place& p) {
    const std::size_t bad = p.text().find_first_of("\"\\;");
    if (bad == std::string_view::npos) return std::nullopt;
    const char c = p.text()[bad];
    // A double quote is spelled out in words, as it would be unreadable between quotes; the other
    // two are shown quoted.
    return refusal(p.named() + " holds " +
                       (c == '"' ? std::string("a double quote") : "\"" + std::string(1, c) + "\"") +
                       "; the game drops a roster value holding a double quote, \";\" or \"\\\", so " +
                       std::string(rosterKey(p.field.kind).lost),
                   "Remove it");
}
std::optional<Message> modelLength(const BotFiles&, const Place& p) {
    // Each field of the roster passes through this rule, so those other than the model leave at
    // once. A model of exactly kModelMax is kept whole.
    if (p.field.kind != K::Model || p.text().size() <= g::kModelMax) return std::nullopt;
    return refusal(p.named() + " is " + chars(p.text().size()) + " long; the game keeps only " +
                       chars(g::kModelMax) + " of a model's name and would not find the model",
                   "Shorten it");
}
// The other players load the model by the name the network hands them.
std::optional<Message> modelSent(const BotFiles&, const Place& p) {
    if (p.field.kind != K::Model || g::firstDotted(p.text()) == std::string_view::npos) return std::nullopt;
    return refusal(p.named() + " would reach the other players as " + shown(g::sentString(p.text())) +
                       ": the game sends \"%\" and letters beyond plain English as \".\", so they would draw "
                       "another model",
                   "Change it");
}
// The characters the maintained engine opens no path with, as a message lists them.
std::string refusedCharsList() {
    std::string any;
    for (const char c : g::kPathRefusedChars)
        any += (any.empty() ? "" : " ") + std::string(1, c);
    return any;
}
// The other players open the model's files by its name.
std::optional<Message> modelPath(const BotFiles&, const Place& p) {
    const std::size_t at = p.text().find_first_of(g::kPathRefusedChars);
    if (p.field.kind != K::Model || at == std::string_view::npos) return std::nullopt;
    return refusal(p.named() + " holds " + named(p.text()[at]) +
                       "; some versions of the game open no file whose path holds any of " +
                       refusedCharsList() + ", so the other players would draw another model",
                   "Change it");
}
// The personality file the game opens must be the one Create writes.
std::optional<Message> botPath(const BotFiles& b, const Place& p) {
    if (p.field.kind != K::BotPath) return std::nullopt;
    // For a bot named Rey this is botfiles/Rey.jkb. Both sides go through archivePath before they
    // are compared, so spellings it makes equal count as the same file.
    const std::string file = "botfiles/" + std::string(b.field(K::BotName).text()) + ".jkb";
    if (g::archivePath(p.text()) == g::archivePath(file)) return std::nullopt;
    // The name is held here in the files' code page, so the path is converted back before the
    // message shows it.
    return refusal(p.named() + " does not name the bot's personality file, so the game would load "
                               "another one or none",
                   "Type /" + fromWindows1252(file) + " into it");
}

// Where and why the game ended a value it read shorter than typed.
std::string cutCause(std::string_view typed, const std::string& got) {
    // Only a true beginning of the typed value tells where the reading stopped. With "jan blue"
    // typed and "jan" read, typed[3] is the blank that ended it; got being shorter keeps that
    // index in range.
    if (got.size() >= typed.size() || !typed.starts_with(got)) return " instead of what is typed";
    const char c = typed[got.size()];
    if (c == ' ') return ": it ends a value without quotes at a blank";
    // Where char is signed, such a byte is negative and would never reach 0x80 without the cast.
    if (static_cast<unsigned char>(c) >= 0x80)
        return ": some versions of the game end a value without quotes at " + named(c);
    return ": it ends a value without quotes at " + named(c);
}
// Compares the value the game would read from the composed entry with the one typed. When they
// differ, causes visible in the typed text are tried first, then a missing value, then a changed
// one.
std::optional<Message> rosterReadBack(const BotFiles& b, const Place& p) {
    const std::string_view key = rosterKey(p.field.kind).key;
    // Without an entry there is no value, which the comparison below treats as a difference. Only
    // the first entry is read; rosterWhole refuses any number other than one.
    const auto got = b.r.entries.empty() ? std::nullopt : b.r.entries[0].value(key);
    if (got == p.text()) return std::nullopt;
    // The blanks in front are taken off so that the comment marks are found at the start and
    // cutCause can match the value read against the beginning of the typed one.
    const std::string_view value = afterBlanks(p.text());
    const std::string lost(rosterKey(p.field.kind).lost);
    if (value.empty())
        return refusal(p.named() + " holds only blanks; the game reads no value there, so " + lost,
                       "Type a value into it");
    if (value.starts_with("//") || value.starts_with("/*"))
        return refusal(p.named() + " starts with \"" + std::string(value.substr(0, 2)) +
                           "\"; the game reads a comment there and no value, so " + lost,
                       "Change it");
    // Must stay ahead of the last message, which dereferences got.
    if (!got)
        return refusal("The game would not read " + p.named() + " from the roster entry, so " + lost,
                       "Change it");
    return refusal("The game would read " + p.named() + " as " + shown(*got) + cutCause(value, *got),
                   "Change it");
}

std::optional<Message> rosterValues(const BotFiles& b) {
    // rosterReadBack comes last: it sees only that the value changed, while the rules before it
    // can name the cause, such as a double quote.
    static constexpr auto kRules = std::to_array<FieldRule>(
        {&nul, &infoChar, &modelLength, &modelSent, &modelPath, &botPath, &rosterReadBack});
    // One field goes through the rules before the next is looked at, so a message about an earlier
    // field wins.
    for (const Place& p : b.placesOf({K::BotName, K::Model, K::SaberColour, K::BotPath}))
        if (auto m = firstOf(b, p, kRules)) return m;
    return std::nullopt;
}

std::optional<Message> rosterWhole(const BotFiles& b) {
    // A value that upsets the entry's structure can leave it unclosed or split it. This rule
    // follows rosterValues, so a field that can be blamed by itself has been named already.
    if (b.r.entries.size() == 1 && b.r.entries[0].closed) return std::nullopt;
    return refusal("The game would not read the roster entry as one whole entry",
                   "Change " + b.field(K::Model).named() + ", " + b.field(K::SaberColour).named() + " or " +
                       b.field(K::BotPath).named());
}

} // namespace

std::span<const Rule> check::nameRules() {
    // Static, because the returned span only points at the array and must outlive the call.
    static constexpr auto kRules = std::to_array<Rule>({
        &rosterFileName,
        &nameSeen,
        &nameSent,
        &rosterFileSize,
        &stopMark,
        &userinfo,
        &rosterValues,
        &rosterWhole,
    });
    return kRules;
}

// Needs nothing but the name, so CreateBot can call it before it encodes or composes anything.
std::optional<Message> botNameRefusedByGame(std::string_view name) {
    const std::string n(name);
    const auto bad = [&](const std::string& why, std::string_view advice = "Change the name") {
        return refusal("\"Bot name\" " + why, advice);
    };
    if (const auto piece = g::refusedPathPiece(n)) {
        // These two pieces are refused by the game as such, the others only by some versions, so
        // the messages differ.
        if (*piece == ".." || *piece == "::")
            return bad("holds \"" + *piece +
                       "\"; the game refuses to open any file whose path holds \"..\" or \"::\", and would "
                       "never load the bot");
        return bad("holds \"" + *piece +
                   "\"; some versions of the game open no file whose path holds it, "
                   "and would never load the bot");
    }
    // The name alone holds no ".." here, but the ending adds the second dot: "Rey." becomes
    // scripts/Rey..bot.
    if (name.ends_with('.'))
        return bad("ends with \".\"; the game would open scripts/" + n +
                   ".bot and refuses any path holding \"..\", so it would never load the bot");
    if (const std::size_t at = name.find_first_of(g::kPathRefusedChars); at != std::string_view::npos)
        return bad("holds " + named(name[at]) +
                   "; some versions of the game open no file whose path holds any of " + refusedCharsList() +
                   ", and would never load the bot");
    const auto beyond =
        std::find_if(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
    // shownCharacter is given the rest of the name from the first such byte on, not that byte
    // alone, since a character may take more than one.
    if (beyond != name.end())
        return bad(
            "holds " + shownCharacter(name.substr(static_cast<std::size_t>(beyond - name.begin()))) +
                "; the game finds no personality for a name beyond plain letters and shows it as \".\"",
            "Change it");
    return std::nullopt;
}

} // namespace vantrel
