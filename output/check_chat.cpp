// The chat: the chat section's size, each line as the game picks, fills, says and shows it on the
// players' screens, and each group where it was written.

#include "game_check_parts.h"

#include "character_names.h"
#include "windows1252.h"

#include <algorithm>
#include <array>

namespace vantrel {

using namespace check;

namespace {

std::optional<Message> chatSection(const BotFiles& b) {
    if (!b.chatOn || b.p.chatSection < g::kChatLimit) return std::nullopt;
    const auto groups = b.placesOf({K::Chat});
    const Place& big = *std::max_element(groups.begin(), groups.end(), [](const Place& x, const Place& y) {
        return x.text().size() < y.text().size();
    });
    const Place ability = b.field(K::General, 6);
    return refusal("The chat would take " + chars(b.p.chatSection) + "; the game turns it off from " +
                       std::to_string(g::kChatLimit) + " on",
                   "Shorten " + big.named() + " (" + chars(big.text().size()) + ") or set " +
                       ability.named() + " to 0");
}

// One line of a chat group as the window shows it.
struct ChatLine {
    Place place;
    std::size_t group;
    std::size_t at; // where it starts in the group's text
    std::string_view line;
    std::optional<StrayBrace> stray; // the group's, found once
    std::size_t nameSize;            // the bot's in-game name, found once
};
using LineRule = std::optional<Message> (*)(const BotFiles&, const ChatLine&);

std::string changeLine(const ChatLine& l) {
    return "Change line " + std::to_string(l.place.line);
}

std::optional<Message> lineNul(const BotFiles&, const ChatLine& l) {
    if (!has(l.line, std::string_view("\0", 1))) return std::nullopt;
    return refusal(l.place.named() + " holds NULL (U+0000); the game stops reading the file there",
                   changeLine(l));
}
std::optional<Message> lineBrace(const BotFiles&, const ChatLine& l) {
    const auto& stray = l.stray;
    if (!stray || stray->at < l.at || stray->at >= l.at + l.line.size()) return std::nullopt;
    return braceMessage(l.place.named(), *stray, "the group", "never say the lines from here on",
                        braceAdvice(*stray));
}
std::optional<Message> lineDropped(const BotFiles&, const ChatLine& l) {
    const std::size_t at = l.line.find_first_of("\t\r\n");
    if (at == std::string_view::npos) return std::nullopt;
    const bool tab = l.line[at] == '\t';
    return refusal(
        l.place.named() + " holds " + shownFileCharacter(l.line[at]) +
            (tab ? "; the game drops it from chat lines" : "; the game breaks or joins lines there"),
        tab ? "Replace it with a blank" : "Remove it");
}
std::optional<Message> lineTooLong(const BotFiles&, const ChatLine& l) {
    if (l.line.size() <= g::kChatLineLimit) return std::nullopt;
    return refusal(l.place.named() + " is " + chars(l.line.size()) +
                       " long; the game never says a line longer than " + chars(g::kChatLineLimit),
                   "Shorten it");
}

// "%" and the character after it as a message shows them.
std::string percentPiece(std::string_view line, std::size_t at) {
    const auto c = static_cast<unsigned char>(line[at + 1]);
    if (c == '"' || c < 0x20 || c >= 0x7F) return "\"%\" before " + named(line[at + 1]);
    return "\"%" + std::string(1, line[at + 1]) + "\"";
}
std::optional<Message> strayPercent(const BotFiles&, const ChatLine& l) {
    const auto at = g::strayPercent(l.line, groupName(l.group));
    if (!at) return std::nullopt;
    const g::ChatMarkers m = g::markersOf(groupName(l.group));
    const std::string fills = m.a ? "only \"%s\" and \"%a\"" : m.s ? "only \"%s\"" : "no name";
    if (*at + 1 >= l.line.size())
        return refusal(l.place.named() + " ends with \"%\"; the game would run on into the lines after it",
                       "Remove the \"%\"");
    return refusal(l.place.named() + " holds " + percentPiece(l.line, *at) + "; the game fills in " + fills +
                       " here and would say a stray character instead",
                   "Remove the \"%\"");
}
std::optional<Message> lineOverrun(const BotFiles&, const ChatLine& l) {
    constexpr std::size_t kMax = g::kChatBuffer - 1;
    const std::size_t n = g::longestFilled(l.line, groupName(l.group));
    if (n <= kMax) return std::nullopt;
    if (n == l.line.size())
        return refusal(l.place.named() + " is " + chars(n) + " long; the game has room for " +
                           std::to_string(kMax) + " and would write past its memory",
                       "Shorten it");
    return refusal(l.place.named() + " can be " + chars(n) + " long with names of " +
                       std::to_string(g::kPlayerNameMax) + " filled in; the game has room for " +
                       std::to_string(kMax),
                   "Shorten it");
}
// Whatever the engine, a letter beyond plain English ones never reaches the screens as typed: a
// blank in one, "." in the other.
std::optional<Message> beyondAscii(const BotFiles&, const ChatLine& l) {
    const auto it = std::find_if(l.line.begin(), l.line.end(),
                                 [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
    if (it == l.line.end()) return std::nullopt;
    return refusal(l.place.named() + " holds " + named(*it) +
                       "; the players would see a blank or \".\" in its place",
                   changeLine(l));
}
// What the say command does to a line that makes it differ, for the message.
std::string sayCause(std::string_view line) {
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line.substr(i, 2) == "//") return "the game ends a chat line at \"//\"";
        if (line.substr(i, 2) == "/*") return "the game drops \"/*\" up to \"*/\"";
        if (line[i] == '"') return "the game drops double quotes";
        if (static_cast<unsigned char>(line[i]) < 0x20)
            return "the game says " + shownFileCharacter(line[i]) + " as a blank";
    }
    return "the game splits it into other words";
}
std::optional<Message> saidOtherwise(const BotFiles&, const ChatLine& l) {
    const std::string said = g::saidAs(l.line);
    if (said == g::collapsedBlanks(l.line)) return std::nullopt;
    return refusal(l.place.named() + " would be said as " + shown(said) + ": " + sayCause(l.line),
                   changeLine(l));
}
// The players' screens keep the bot's name and the line together up to a limit.
std::optional<Message> screenLine(const BotFiles&, const ChatLine& l) {
    const std::size_t line = g::longestFilled(g::collapsedBlanks(l.line), groupName(l.group));
    const std::size_t n = l.nameSize + line;
    if (n <= g::kScreenLineMax) return std::nullopt;
    const bool filled = line != g::collapsedBlanks(l.line).size();
    return refusal(l.place.named() + " would be cut on the players' screens: with the bot's name " +
                       (filled ? "and names filled in it can take " : "it takes ") + chars(n) +
                       ", and they show " + std::to_string(g::kScreenLineMax),
                   "Shorten it");
}

// The lines the game's line search never says, which an empty line inside the text makes.
std::optional<Message> picking(const BotFiles& b, std::size_t group) {
    const auto it = b.p.chat.find(groupName(group));
    if (it == b.p.chat.end()) return std::nullopt;
    // A pick that copies another text than typed is fine when it says the same: nothing for nothing.
    const auto picked = g::pickedLines(it->second);
    bool same = true;
    for (std::size_t k = 0; k < picked.size(); ++k)
        same = same && picked[k] &&
               (*picked[k] == it->second[k] || g::saidAs(*picked[k]) == g::saidAs(it->second[k]));
    if (same) return std::nullopt;
    Place p = b.field(K::Chat, group);
    const auto lines = linesOf(p.text());
    for (std::size_t i = 1; i < lines.size(); ++i)
        if (lines[i].empty()) {
            p.line = i + 1;
            return refusal(p.named() + " is empty; the game skips it when it picks a line to say and would "
                                       "never say the last line",
                           "Remove line " + std::to_string(p.line));
        }
    return refusal("The game would not say the lines of " + p.named() + " as typed",
                   "Remove the empty lines between its lines");
}

bool sameLines(const BotFiles& b, std::size_t group) {
    const auto lines = linesOf(*b.field(K::Chat, group).field.text);
    const auto it = b.p.chat.find(groupName(group));
    return it != b.p.chat.end() && it->second.size() == lines.size() &&
           std::equal(lines.begin(), lines.end(), it->second.begin());
}

// Group `i` reads differently although its own lines are fine: a line before it that the game
// takes for the start of that group would explain it.
Message chatMisread(const BotFiles& b, std::size_t i) {
    const std::string_view name = groupName(i);
    std::vector<Place> before;
    // The credits and attachments count only when the chat section starts before them.
    if (b.p.chatSection > b.writtenChatSection)
        for (const Place& p : b.placesOf({K::Credit, K::Attachments}))
            before.push_back(p);
    for (std::size_t j = 0; j < i; ++j)
        before.push_back(b.field(K::Chat, j));
    const Place group = b.field(K::Chat, i);
    for (Place p : before) {
        // Each text follows "{" CR LF and is followed by CR LF "}".
        if (const auto at = g::findBlockName("\n" + std::string(p.text()) + "\r\n}", name)) {
            p.line = lineAt(p.text(), *at - 1);
            return refusal(p.named() + " holds \"" + std::string(name) +
                               "\" followed by \"{\"; the game starts " + group.named() + " there",
                           "Change line " + std::to_string(p.line));
        }
    }
    return refusal("The game would not read the chat lines of " + group.named() + " as typed",
                   "Look for \"{\" and \"}\" in it and in the chat before it");
}

std::optional<Message> chatGroup(const BotFiles& b, std::size_t group) {
    static constexpr auto kRules = std::to_array<LineRule>({
        &lineNul,
        &lineBrace,
        &lineDropped,
        &lineTooLong,
        &strayPercent,
        &lineOverrun,
        &beyondAscii,
        &saidOtherwise,
        &screenLine,
    });
    const Place p = b.field(K::Chat, group);
    const auto stray = strayBrace({p.text()});
    const std::size_t nameSize = b.inGameName().size();
    std::size_t from = 0, n = 0;
    for (const std::string_view line : linesOf(p.text())) {
        const ChatLine l{{p.field, ++n}, group, from, line, stray, nameSize};
        from += line.size() + 2;
        if (auto m = firstOf(b, l, kRules)) return m;
    }
    if (!sameLines(b, group)) return chatMisread(b, group);
    return picking(b, group);
}

std::optional<Message> chat(const BotFiles& b) {
    if (!b.chatOn) return std::nullopt; // the game reads no chat for this bot
    for (std::size_t i = 0; i < kChatGroups.size(); ++i)
        if (auto m = chatGroup(b, i)) return m;
    return std::nullopt;
}

} // namespace

std::span<const Rule> check::chatRules() {
    static constexpr auto kRules = std::to_array<Rule>({&chatSection, &chat});
    return kRules;
}

} // namespace vantrel
