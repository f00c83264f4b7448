// The emotional attachments: each entry as the game reads it, whether any player can have its name,
// and its level as a number.

#include "game_check_parts.h"

#include <array>
#include <map>

namespace vantrel {

using namespace check;

namespace {

// One entry of the list as the window shows it.
struct Entry {
    Place place;
    std::size_t at;    // where its line starts in the list
    std::size_t entry; // how many entries come before it
    // Views into the list's text, so an Entry must not outlive the BotFiles it came from. `name`
    // ends before the first TAB, `level` is what follows it without leading blanks.
    std::string_view line, name, level;
    std::optional<StrayBrace> stray; // the list's, found once
    std::size_t sameAs = 0;          // the line of an earlier entry of the same name; 0: none
};

std::vector<Entry> entries(const BotFiles& b) {
    const Place list = b.field(K::Attachments);
    // Looked for in the whole list, not line by line, since a brace can have its partner on
    // another line. Each entry gets a copy, and entryBrace finds the entry it lies in.
    const auto stray = strayBrace({list.text()});
    std::vector<Entry> out;
    std::map<std::string_view, std::size_t, std::less<>> lineOfName;
    std::size_t from = 0, n = 0;
    for (const std::string_view line : linesOf(list.text())) {
        const std::size_t at = from;
        // The 2 stands for the line end: after a line of 5 characters at 0 the next starts at 7.
        // This comes before empty lines are skipped, or the offsets after one would be wrong and
        // entryBrace would blame another entry.
        from += line.size() + 2;
        ++n;
        if (line.empty()) continue; // the game skips it, as the list shows no entry there
        const std::size_t tab = line.find('\t');
        const std::string_view level =
            tab == std::string_view::npos ? std::string_view() : line.substr(tab + 1);
        Entry e{{list.field, n}, at, out.size(), line, line.substr(0, tab), afterBlanks(level), stray};
        const auto [it, first] = lineOfName.emplace(e.name, n);
        if (!first) e.sameAs = it->second;
        out.push_back(e);
    }
    return out;
}

using EntryRule = std::optional<Message> (*)(const BotFiles&, const Entry&);

std::optional<Message> entryNul(const BotFiles&, const Entry& e) {
    // The length is given because a string_view made from "\0" alone would be empty.
    if (!has(e.line, std::string_view("\0", 1))) return std::nullopt;
    return refusal(e.place.named() + " holds NULL (U+0000); the game stops reading the file there",
                   kClearList);
}
std::optional<Message> entryBrace(const BotFiles&, const Entry& e) {
    if (e.stray && e.stray->at >= e.at && e.stray->at < e.at + e.line.size())
        return braceMessage(e.place.named(), *e.stray, "the list", "lose the rest", kClearList);
    // Reached when the stray brace, if there is one, lies in another line; a "{" that has its "}"
    // is refused as well.
    if (!has(e.line, "{")) return std::nullopt;
    return refusal(e.place.named() + " holds \"{\"; the game ends an attachment's name or level there",
                   kClearList);
}
std::optional<Message> entryName(const BotFiles&, const Entry& e) {
    if (!e.name.empty()) return std::nullopt;
    return refusal(e.place.named() + " has no name; the game would take its level for the name and "
                                     "shift the entries after it",
                   kClearList);
}
std::optional<Message> fifthEntry(const BotFiles&, const Entry& e) {
    // `entry` counts from 0, so the first one refused has exactly kMaxAttachments before it. The
    // word "fifth" in the text is fixed and fits only a limit of 4.
    if (e.entry < static_cast<std::size_t>(g::kMaxAttachments)) return std::nullopt;
    return refusal(e.place.named() + " is a fifth attachment; the game reads at most " +
                       std::to_string(g::kMaxAttachments),
                   kClearList);
}
std::optional<Message> leadingBlank(const BotFiles&, const Entry& e) {
    // front() needs a name that is not empty; entryName stands earlier in kRules and refuses an
    // empty one.
    if (e.name.front() != ' ') return std::nullopt;
    return refusal(e.place.named() + " starts with a blank; the game skips blanks before an "
                                     "attachment's name",
                   kClearList);
}
std::optional<Message> nameLength(const BotFiles&, const Entry& e) {
    if (e.name.size() <= g::kPlayerNameMax) return std::nullopt;
    return refusal(e.place.named() + " has a name of " + chars(e.name.size()) + "; the game keeps " +
                       std::to_string(g::kPlayerNameMax) + " of a player's name, so it never matches",
                   kClearList);
}
std::optional<Message> blankLevel(const BotFiles&, const Entry& e) {
    // Refuses a TAB with nothing, or only blanks, after it. A line with no TAB at all passes here,
    // and entryReadBack compares its empty level with what the game read.
    if (!e.level.empty() || e.line.find('\t') == std::string_view::npos) return std::nullopt;
    return refusal(e.place.named() + " has no level; the game would read past the list and take what "
                                     "follows for attachments",
                   kClearList);
}
std::optional<Message> levelLength(const BotFiles&, const Entry& e) {
    if (e.level.size() <= g::kAttachmentLevelMax) return std::nullopt;
    return refusal(e.place.named() + " has a level of " + chars(e.level.size()) + "; the game has room for " +
                       std::to_string(g::kAttachmentLevelMax) + " and would write past its memory",
                   kClearList);
}
std::optional<Message> entryMarker(const BotFiles& b, const Entry& e) {
    return earlyChatMarker(b, e.place);
}
// The name runs to the first TAB; a TAB pasted into the name or the level ends it there.
std::optional<Message> entryTab(const BotFiles&, const Entry& e) {
    // The first TAB is the separator, so only a second one is refused: "Ann", TAB, "5", TAB, "6"
    // has the level "5", TAB, "6".
    const std::size_t tab = e.line.find('\t');
    if (tab == std::string_view::npos || e.line.find('\t', tab + 1) == std::string_view::npos)
        return std::nullopt;
    return refusal(e.place.named() +
                       " holds CHARACTER TABULATION (U+0009); the game ends the name or level there",
                   kClearList);
}
std::optional<Message> entryReadBack(const BotFiles& b, const Entry& e) {
    const auto& read = b.p.attachments;
    // Typed and read entries are paired by position. The entries are checked in order and the
    // first refusal ends the check, so a mismatch reported here is the first one in the list.
    if (e.entry < read.size() && read[e.entry].name == e.name && read[e.entry].levelText == e.level)
        return std::nullopt;
    if (e.entry >= read.size()) return refusal("The game would not read " + e.place.named(), kClearList);
    return refusal("The game would read " + e.place.named() + " as the name " + shown(read[e.entry].name) +
                       " with the level " + shown(read[e.entry].levelText) + " instead of what is typed",
                   kClearList);
}
// The game compares an attachment with the players' names as it cleans them: a name it would change
// is no player's.
std::optional<Message> noPlayersName(const BotFiles&, const Entry& e) {
    const std::string player = g::cleanedName(e.name);
    if (player == e.name) return std::nullopt;
    return refusal(e.place.named() + " names no player the game can have (it would name one " +
                       shown(player) + "), so it never acts",
                   kClearList);
}
std::optional<Message> repeated(const BotFiles&, const Entry& e) {
    if (e.sameAs == 0) return std::nullopt;
    return refusal(e.place.named() + " repeats the name of line " + std::to_string(e.sameAs) +
                       "; the game acts only on the first entry of a name",
                   kClearList);
}
std::optional<Message> levelNumber(const BotFiles&, const Entry& e) {
    return numberMisread(e.place.named() + "'s level", e.level, g::NumberKind::Whole, kClearList);
}

std::optional<Message> attachmentsFound(const BotFiles& b) {
    // Stands first in attachmentRules: without the block there is nothing read to compare, and
    // every entry would be blamed for what an earlier field caused.
    if (b.p.attachmentsFound) return std::nullopt;
    return refusal("The game would not find the emotional attachments in the personality file",
                   "Remove any NULL (U+0000) from the fields before them");
}

std::optional<Message> attachmentEntries(const BotFiles& b) {
    // The first rule that refuses gives the message, so those that know a cause (NUL, braces, TAB)
    // stand before entryReadBack, which only sees that the result differs. A new rule with a
    // precise cause belongs before it too.
    static constexpr auto kRules = std::to_array<EntryRule>({
        &entryNul,
        &entryBrace,
        &entryName,
        &fifthEntry,
        &leadingBlank,
        &nameLength,
        &blankLevel,
        &levelLength,
        &entryMarker,
        &entryTab,
        &entryReadBack,
        &noPlayersName,
        &repeated,
        &levelNumber,
    });
    const auto all = entries(b);
    for (const Entry& e : all)
        if (auto m = firstOf(b, e, kRules)) return m;
    // Each typed entry has found its match by position by now, so a different count can only be a
    // larger one. This also covers an empty list from which the game would still read something.
    if (b.p.attachments.size() == all.size()) return std::nullopt;
    return refusal("The game would read more emotional attachments than " + b.field(K::Attachments).named() +
                       " holds",
                   kClearList);
}

std::optional<Message> attachmentsSize(const BotFiles& b) {
    return blockSize(b.p.attachmentsBlock, "emotional attachments", kClearList);
}

} // namespace

std::span<const Rule> check::attachmentRules() {
    // Static, since the returned span only points at the array and must stay valid after the
    // return.
    static constexpr auto kRules =
        std::to_array<Rule>({&attachmentsFound, &attachmentEntries, &attachmentsSize});
    return kRules;
}

} // namespace vantrel
