#include "game_check.h"

#include "character_names.h"
#include "game_reader.h"
#include "personality_file.h"
#include "windows1252.h"
#include "written_fields.h"

#include <algorithm>
#include <array>
#include <map>
#include <string>
#include <vector>

namespace vantrel {

namespace {

namespace g = game;
using K = FieldKind;

constexpr std::string_view kChatMarker = "BEGIN_CHAT_GROUPS";
// One character is one byte in the game's files, so their limits count characters.
std::string chars(std::size_t n) {
    return std::to_string(n) + (n == 1 ? " character" : " characters");
}

// "<what happens>. <advice> and create the bot again.", with one "and" in the advice at most.
Message refusal(const std::string& what, std::string_view advice) {
    const bool hasAnd = advice.find(" and ") != std::string_view::npos;
    return critical(what + ". " + std::string(advice) +
                    (hasAnd ? ", then create the bot again." : " and create the bot again."));
}

constexpr std::string_view kClearList = "Clear the list, add them again";

// Text of the files as a message shows it: in quotes, controls as blanks, cut when long.
std::string shown(std::string_view b) {
    constexpr std::size_t kMax = 40;
    std::string s(b.substr(0, kMax));
    std::replace_if(
        s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; }, ' ');
    return "\"" + fromWindows1252(s) + (b.size() > kMax ? "...\"" : "\"");
}

bool has(std::string_view s, std::string_view what) {
    return s.find(what) != std::string_view::npos;
}

// What the game's key finder and number conversions skip before a value.
std::string_view afterBlanks(std::string_view v) {
    const std::size_t at = v.find_first_not_of(" \t");
    return at == std::string_view::npos ? std::string_view() : v.substr(at);
}

// A multi-line text's lines, as the window shows them (split at CR LF).
std::vector<std::string_view> linesOf(std::string_view text) {
    std::vector<std::string_view> lines;
    for (std::size_t from = 0;;) {
        const std::size_t end = text.find("\r\n", from);
        if (end == std::string_view::npos) {
            lines.push_back(text.substr(from));
            return lines;
        }
        lines.push_back(text.substr(from, end - from));
        from = end + 2;
    }
}

std::size_t lineAt(std::string_view text, std::size_t pos) {
    std::size_t line = 1;
    for (std::size_t p = text.find("\r\n"); p != std::string_view::npos && p < pos;
         p = text.find("\r\n", p + 2))
        ++line;
    return line;
}

std::string quoted(std::string_view caption) {
    return "\"" + std::string(caption) + "\"";
}

// A field, or one line of a multi-line one, as a message names it.
struct Place {
    FieldText field;
    std::size_t line = 0; // from 1; 0: the whole field
    std::string named() const {
        return quoted(field.caption) + (line ? " line " + std::to_string(line) : std::string());
    }
    std::string_view text() const { return *field.text; }
};

// A brace that makes the game end a block somewhere else than where it was written: the first "}"
// with no "{" before it, or else a "{" never closed. The block's content is `values` in order.
struct StrayBrace {
    std::size_t value; // index into the values
    std::size_t at;    // position in that value
    bool closes;
};

std::optional<StrayBrace> strayBrace(const std::vector<std::string_view>& values) {
    int depth = 0;
    std::optional<StrayBrace> open;
    for (std::size_t v = 0; v < values.size(); ++v)
        for (std::size_t i = 0; i < values[v].size(); ++i) {
            const char c = values[v][i];
            if (c == '{' && depth++ == 0) open = StrayBrace{v, i, false};
            if (c == '}' && depth == 0) return StrayBrace{v, i, true};
            if (c == '}') --depth;
        }
    return depth > 0 ? open : std::nullopt;
}

Message braceMessage(const std::string& where, const StrayBrace& b, std::string_view block,
                     std::string_view lost, std::string_view advice) {
    if (b.closes)
        return refusal(where + " holds \"}\"; the game ends " + std::string(block) + " there and would " +
                           std::string(lost),
                       advice);
    return refusal(where + " holds a \"{\" that is never closed; the game would read " + std::string(block) +
                       " on past its end",
                   advice);
}

Message blockNotFound(std::string_view what, std::string_view then) {
    return refusal("The game would not find the " + std::string(what) + " in the personality file" +
                       std::string(then),
                   "Check the bot's values");
}

// The game's chat group names and the window's captions share one table.
std::string_view groupName(std::size_t i) {
    return kChatGroups[i].name;
}

// One rule of the game's reading with its message: nullopt when the bot passes it.
class GameCheck;
using Rule = std::optional<Message> (GameCheck::*)() const;
using FieldRule = std::optional<Message> (GameCheck::*)(const Place&) const;

class GameCheck {
public:
    GameCheck(const BotDefinition& w, std::string_view personality, std::string_view roster)
        : w_(w)
        , fields_(fieldsOf(w))
        , jkb_(personality)
        , bot_(roster)
        , p_(g::readPersonality(personality))
        , r_(g::readRoster(roster)) {
        chatOn_ = p_.generalFound && p_.generalInt("chatability") != 0;
        // The chat section as written: the marker line, an empty line, then five lines per group.
        writtenChatSection_ = kChatMarker.size() + 4;
        for (std::size_t i = 0; i < kChatGroups.size(); ++i)
            writtenChatSection_ += groupName(i).size() + w.other.chat[i].size() + 12;
        if (writtenChatSection_ > jkb_.size() ||
            !jkb_.substr(jkb_.size() - writtenChatSection_).starts_with(kChatMarker))
            writtenChatSection_ = p_.chatSection; // not where it was meant to be: take the game's
    }

    std::optional<Message> run() const;

private:
    // The fields of one kind, in their order.
    std::vector<Place> placesOf(std::initializer_list<K> kinds) const {
        std::vector<Place> out;
        for (const K kind : kinds)
            for (const FieldText& f : fields_)
                if (f.kind == kind) out.push_back({f});
        return out;
    }
    Place field(K kind, std::size_t index = 0) const {
        for (const FieldText& f : fields_)
            if (f.kind == kind && f.index == index) return {f};
        static const std::string none; // every kind and index asked for is in the list
        return {{{}, &none, kind, index}};
    }

    template <std::size_t N>
    std::optional<Message> firstOf(const Place& place, const std::array<FieldRule, N>& rules) const {
        for (const FieldRule rule : rules)
            if (auto m = (this->*rule)(place)) return m;
        return std::nullopt;
    }

    // --- rules that apply to any field or line ------------------------------------------------------

    std::optional<Message> nul(const Place& p) const {
        if (!has(p.text(), std::string_view("\0", 1))) return std::nullopt;
        return refusal(p.named() + " holds NULL (U+0000); the game stops reading the file there",
                       "Remove it");
    }

    // A BEGIN_CHAT_GROUPS before the real one starts the chat section early; it matters when that
    // alone makes the section too long.
    std::optional<Message> earlyChatMarker(const Place& p) const {
        if (!chatOn_ || !has(p.text(), kChatMarker) || p_.chatSection < g::kChatLimit ||
            writtenChatSection_ >= g::kChatLimit)
            return std::nullopt;
        return refusal(p.named() +
                           " holds \"BEGIN_CHAT_GROUPS\"; the game starts the chat there, making it " +
                           chars(p_.chatSection) + " long, and turns it off from " +
                           std::to_string(g::kChatLimit) + " on",
                       "Remove it");
    }

    // --- the credits at the top of the file -----------------------------------------------------------

    // A credit is a comment to people, but a line of it that names a block, with "{" on the line
    // after, is taken for that block.
    std::optional<Message> fakeBlock(const Place& p) const {
        for (const std::string_view block : {"GeneralBotInfo", "BotWeaponWeights", "EmotionalAttachments"}) {
            const auto at = g::findBlockName(p.text(), block);
            if (!at) continue;
            const std::size_t line = lineAt(p.text(), *at);
            return refusal(p.named() + " line " + std::to_string(line) + " holds \"" + std::string(block) +
                               "\" followed by \"{\"; the game would take that for the bot's own block",
                           "Change line " + std::to_string(line));
        }
        return std::nullopt;
    }

    std::optional<Message> header() const {
        static constexpr std::array<FieldRule, 3> kRules = {&GameCheck::nul, &GameCheck::earlyChatMarker,
                                                            &GameCheck::fakeBlock};
        for (const Place& p : placesOf({K::BotName, K::Credit}))
            if (auto m = firstOf(p, kRules)) return m;
        return std::nullopt;
    }

    // --- general parameters and weapon weights: one key line each -------------------------------------

    std::optional<Message> generalFound() const {
        if (p_.generalFound) return std::nullopt;
        return blockNotFound("general parameters", "");
    }
    std::optional<Message> weaponsFound() const {
        if (p_.weaponsFound) return std::nullopt;
        return blockNotFound("weapon weights", " and would use its own");
    }

    std::string_view keyOf(const Place& p) const {
        return p.field.kind == K::General ? kGeneralParameters[p.field.index].key
                                          : kWeaponWeights[p.field.index].id;
    }
    const std::map<std::string, std::string, std::less<>>& readOf(const Place& p) const {
        return p.field.kind == K::General ? p_.general : p_.weapons;
    }
    std::string_view blockOf(const Place& p) const {
        return p.field.kind == K::General ? "the general parameters" : "the weapon weights";
    }

    std::optional<Message> lineBreak(const Place& p) const {
        // A lone CR stays in the value as the game reads it, as does the line's own CR.
        if (!has(p.text(), "\n")) return std::nullopt;
        return refusal(p.named() + " holds a line break; it is a one-line value, and the game would read "
                                   "only its first line",
                       "Remove the line break");
    }

    std::optional<Message> comment(const Place& p) const {
        if (!has(p.text(), "//")) return std::nullopt;
        return refusal(p.named() + " holds \"//\"; the game reads the rest of its line as a comment and "
                                   "would cut the value there",
                       "Remove the \"//\"");
    }

    std::optional<Message> valueBrace(const Place& p) const {
        std::vector<std::string_view> values;
        for (const Place& q : placesOf({p.field.kind}))
            values.push_back(q.text());
        const auto stray = strayBrace(values);
        if (!stray || stray->value != p.field.index) return std::nullopt;
        return braceMessage(p.named(), *stray, blockOf(p), "lose the values from here on",
                            stray->closes ? "Remove it (or pair it with a \"{\" before it)"
                                          : "Remove it (or close it with a \"}\" after it)");
    }

    std::optional<Message> valueLength(const Place& p) const {
        // The game keeps a value with its line's CR and an end in 1024 bytes.
        constexpr std::size_t kMax = g::kValueBuffer - 2;
        const std::size_t n = afterBlanks(p.text()).size();
        if (n <= kMax) return std::nullopt;
        return refusal(p.named() + " is " + chars(n) + " long; the game has room for " +
                           std::to_string(kMax) + " and would write past its memory (a server may crash)",
                       "Shorten it");
    }

    // The game read something else for this key: an earlier value holding the key would explain it.
    std::optional<Message> valueReadBack(const Place& p) const {
        const std::string_view value = afterBlanks(p.text());
        const auto& read = readOf(p);
        const auto it = read.find(keyOf(p));
        if (it != read.end() && it->second.size() == value.size() + 1 && it->second.starts_with(value) &&
            it->second.back() == '\r')
            return std::nullopt;
        return keyMisread(p, keyOf(p), quoted(p.field.caption),
                          it == read.end() ? std::nullopt : std::optional<std::string>(it->second));
    }

    Message keyMisread(const Place& p, std::string_view key, const std::string& what,
                       const std::optional<std::string>& got) const {
        for (const Place& q : placesOf({p.field.kind})) {
            if (q.field.index >= p.field.index) break;
            // The text of a refusal, made once as the loop ends.
            // NOLINTBEGIN(performance-inefficient-string-concatenation)
            if (g::findValue("\t" + std::string(q.text()) + "\r", key))
                return refusal(q.named() + " holds \"" + std::string(key) + "\", the game's name for " +
                                   what + "; the game would take what follows it there for " + what,
                               "Change " + q.named());
            // NOLINTEND(performance-inefficient-string-concatenation)
        }
        if (!got) return refusal("The game would not find " + what + " in the personality file", "Change it");
        std::string_view v = *got;
        if (v.ends_with('\r')) v.remove_suffix(1);
        return refusal("The game would read " + what + " as " + shown(v) + " instead of what is typed",
                       "Change it");
    }

    std::optional<Message> keyValues(K kind) const {
        static constexpr std::array<FieldRule, 7> kRules = {
            &GameCheck::lineBreak,     &GameCheck::nul,         &GameCheck::comment,
            &GameCheck::valueBrace,    &GameCheck::valueLength, &GameCheck::earlyChatMarker,
            &GameCheck::valueReadBack,
        };
        for (const Place& p : placesOf({kind}))
            if (auto m = firstOf(p, kRules)) return m;
        return std::nullopt;
    }
    std::optional<Message> generalValues() const { return keyValues(K::General); }
    std::optional<Message> weaponValues() const { return keyValues(K::Weapon); }

    std::optional<Message> forceinfo() const {
        if (p_.forceinfo() == forceString(w_.force) + "\r") return std::nullopt;
        const Place last = field(K::General, kGeneralParameters.size() - 1);
        Place past = last;
        past.field.index = kGeneralParameters.size();
        return keyMisread(past, "forceinfo", "the force powers", p_.forceinfo());
    }

    std::optional<Message> blockSize(const std::string& content, std::string_view what,
                                     std::string_view advice = "Shorten them") const {
        if (content.size() < g::kBlockBuffer) return std::nullopt;
        return refusal("The " + std::string(what) + " would take " + chars(content.size()) +
                           "; the game has room for " + std::to_string(g::kBlockBuffer - 1) +
                           " and would write past its memory",
                       advice);
    }
    std::optional<Message> generalSize() const { return blockSize(p_.generalBlock, "general parameters"); }
    std::optional<Message> weaponsSize() const { return blockSize(p_.weaponsBlock, "weapon weights"); }
    std::optional<Message> attachmentsSize() const {
        return blockSize(p_.attachmentsBlock, "emotional attachments", kClearList);
    }

    // --- emotional attachments -------------------------------------------------------------------------

    std::optional<Message> attachmentsFound() const {
        if (p_.attachmentsFound) return std::nullopt;
        return blockNotFound("emotional attachments", "");
    }

    // One entry of the list as the window shows it.
    struct Entry {
        Place place;
        std::size_t at;    // where its line starts in the list
        std::size_t entry; // how many entries come before it
        std::string_view line, name, level;
    };

    std::vector<Entry> entries() const {
        const Place list = field(K::Attachments);
        std::vector<Entry> out;
        std::size_t from = 0, n = 0;
        for (const std::string_view line : linesOf(list.text())) {
            const std::size_t at = from;
            from += line.size() + 2;
            ++n;
            if (line.empty()) continue; // the game skips it, as the list shows no entry there
            const std::size_t tab = line.find('\t');
            const std::string_view level =
                tab == std::string_view::npos ? std::string_view() : line.substr(tab + 1);
            out.push_back({{list.field, n}, at, out.size(), line, line.substr(0, tab), afterBlanks(level)});
        }
        return out;
    }

    using EntryRule = std::optional<Message> (GameCheck::*)(const Entry&) const;

    std::optional<Message> entryNul(const Entry& e) const {
        if (!has(e.line, std::string_view("\0", 1))) return std::nullopt;
        return refusal(e.place.named() + " holds NULL (U+0000); the game stops reading the file there",
                       kClearList);
    }
    std::optional<Message> entryBrace(const Entry& e) const {
        const auto stray = strayBrace({e.place.text()});
        if (stray && stray->at >= e.at && stray->at < e.at + e.line.size())
            return braceMessage(e.place.named(), *stray, "the list", "lose the rest", kClearList);
        if (!has(e.line, "{")) return std::nullopt;
        return refusal(e.place.named() + " holds \"{\"; the game ends an attachment's name or level there",
                       kClearList);
    }
    std::optional<Message> entryName(const Entry& e) const {
        if (!e.name.empty()) return std::nullopt;
        return refusal(e.place.named() + " has no name; the game would take its level for the name and "
                                         "shift the entries after it",
                       kClearList);
    }
    std::optional<Message> fifthEntry(const Entry& e) const {
        if (e.entry < static_cast<std::size_t>(g::kMaxAttachments)) return std::nullopt;
        return refusal(e.place.named() + " is a fifth attachment; the game reads at most " +
                           std::to_string(g::kMaxAttachments),
                       kClearList);
    }
    std::optional<Message> leadingBlank(const Entry& e) const {
        if (e.name.front() != ' ') return std::nullopt;
        return refusal(e.place.named() + " starts with a blank; the game skips blanks before an "
                                         "attachment's name",
                       kClearList);
    }
    std::optional<Message> nameLength(const Entry& e) const {
        if (e.name.size() <= g::kPlayerNameMax) return std::nullopt;
        return refusal(e.place.named() + " has a name of " + chars(e.name.size()) + "; the game keeps " +
                           std::to_string(g::kPlayerNameMax) + " of a player's name, so it never matches",
                       kClearList);
    }
    std::optional<Message> blankLevel(const Entry& e) const {
        if (!e.level.empty() || e.line.find('\t') == std::string_view::npos) return std::nullopt;
        return refusal(e.place.named() + " has no level; the game would read past the list and take what "
                                         "follows for attachments",
                       kClearList);
    }
    std::optional<Message> levelLength(const Entry& e) const {
        if (e.level.size() <= g::kAttachmentLevelMax) return std::nullopt;
        return refusal(e.place.named() + " has a level of " + chars(e.level.size()) +
                           "; the game has room for " + std::to_string(g::kAttachmentLevelMax) +
                           " and would write past its memory",
                       kClearList);
    }
    std::optional<Message> entryMarker(const Entry& e) const { return earlyChatMarker(e.place); }
    std::optional<Message> entryReadBack(const Entry& e) const {
        const auto& read = p_.attachments;
        if (e.entry < read.size() && read[e.entry].name == e.name && read[e.entry].levelText == e.level)
            return std::nullopt;
        if (e.entry >= read.size()) return refusal("The game would not read " + e.place.named(), kClearList);
        // The name runs to the first TAB; a second one cuts the level.
        const std::size_t tab = e.line.find('\t');
        if (tab != std::string_view::npos && e.line.find('\t', tab + 1) != std::string_view::npos)
            return refusal(e.place.named() +
                               " holds CHARACTER TABULATION (U+0009); the game ends the name or "
                               "level there",
                           kClearList);
        return refusal("The game would read " + e.place.named() + " as the name " +
                           shown(read[e.entry].name) + " with the level " + shown(read[e.entry].levelText) +
                           " instead of what is typed",
                       kClearList);
    }

    std::optional<Message> attachmentEntries() const {
        static constexpr std::array<EntryRule, 10> kRules = {
            &GameCheck::entryNul,      &GameCheck::entryBrace,   &GameCheck::entryName,
            &GameCheck::fifthEntry,    &GameCheck::leadingBlank, &GameCheck::nameLength,
            &GameCheck::blankLevel,    &GameCheck::levelLength,  &GameCheck::entryMarker,
            &GameCheck::entryReadBack,
        };
        const auto all = entries();
        for (const Entry& e : all)
            for (const EntryRule rule : kRules)
                if (auto m = (this->*rule)(e)) return m;
        if (p_.attachments.size() == all.size()) return std::nullopt;
        return refusal("The game would read more emotional attachments than " +
                           field(K::Attachments).named() + " holds",
                       kClearList);
    }

    // --- chat ------------------------------------------------------------------------------------------

    std::optional<Message> chatSection() const {
        if (!chatOn_ || p_.chatSection < g::kChatLimit) return std::nullopt;
        const auto groups = placesOf({K::Chat});
        const Place& big =
            *std::max_element(groups.begin(), groups.end(), [](const Place& a, const Place& b) {
                return a.text().size() < b.text().size();
            });
        const Place ability = field(K::General, 6);
        return refusal("The chat would take " + chars(p_.chatSection) + "; the game turns it off from " +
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
    };
    using LineRule = std::optional<Message> (GameCheck::*)(const ChatLine&) const;

    std::string changeLine(const ChatLine& l) const { return "Change line " + std::to_string(l.place.line); }

    std::optional<Message> lineNul(const ChatLine& l) const {
        if (!has(l.line, std::string_view("\0", 1))) return std::nullopt;
        return refusal(l.place.named() + " holds NULL (U+0000); the game stops reading the file there",
                       changeLine(l));
    }
    std::optional<Message> lineBrace(const ChatLine& l) const {
        const auto& stray = l.stray;
        if (!stray || stray->at < l.at || stray->at >= l.at + l.line.size()) return std::nullopt;
        return braceMessage(l.place.named(), *stray, "the group", "never say the lines from here on",
                            stray->closes ? "Remove it (or pair it with a \"{\" before it)"
                                          : "Remove it (or close it with a \"}\" after it)");
    }
    std::optional<Message> lineDropped(const ChatLine& l) const {
        const std::size_t at = l.line.find_first_of("\t\r\n");
        if (at == std::string_view::npos) return std::nullopt;
        const bool tab = l.line[at] == '\t';
        return refusal(
            l.place.named() + " holds " + shownFileCharacter(l.line[at]) +
                (tab ? "; the game drops it from chat lines" : "; the game breaks or joins lines there"),
            tab ? "Replace it with a blank" : "Remove it");
    }
    std::optional<Message> lineTooLong(const ChatLine& l) const {
        if (l.line.size() <= g::kChatLineLimit) return std::nullopt;
        return refusal(l.place.named() + " is " + chars(l.line.size()) +
                           " long; the game never says a line longer than " + chars(g::kChatLineLimit),
                       "Shorten it");
    }
    std::optional<Message> strayPercent(const ChatLine& l) const {
        const auto at = g::strayPercent(l.line, groupName(l.group));
        if (!at) return std::nullopt;
        const g::ChatMarkers m = g::markersOf(groupName(l.group));
        const std::string fills = m.a ? "only \"%s\" and \"%a\"" : m.s ? "only \"%s\"" : "no name";
        if (*at + 1 >= l.line.size())
            return refusal(l.place.named() +
                               " ends with \"%\"; the game would run on into the lines after it",
                           "Remove the \"%\"");
        return refusal(l.place.named() + " holds \"" + fromWindows1252(l.line.substr(*at, 2)) +
                           "\"; the game fills in " + fills + " here and would say a stray character instead",
                       "Remove the \"%\"");
    }
    std::optional<Message> lineOverrun(const ChatLine& l) const {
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
    // What the say command does to a line that makes it differ, for the message.
    static std::string sayCause(std::string_view line) {
        for (std::size_t i = 0; i < line.size(); ++i) {
            const auto b = static_cast<unsigned char>(line[i]);
            if (line.substr(i, 2) == "//") return "the game ends a chat line at \"//\"";
            if (line.substr(i, 2) == "/*") return "the game drops \"/*\" up to \"*/\"";
            if (line[i] == '"') return "the game drops double quotes";
            if (b < 0x20 || b >= 0x80) return "the game says " + shownFileCharacter(line[i]) + " as a blank";
        }
        return "the game splits it into other words";
    }
    std::optional<Message> saidOtherwise(const ChatLine& l) const {
        const std::string said = g::saidAs(l.line);
        if (said == g::collapsedBlanks(l.line)) return std::nullopt;
        return refusal(l.place.named() + " would be said as " + shown(said) + ": " + sayCause(l.line),
                       changeLine(l));
    }

    // The lines the game's line search never says, which an empty line inside the text makes.
    std::optional<Message> picking(std::size_t group) const {
        const auto it = p_.chat.find(groupName(group));
        if (it == p_.chat.end()) return std::nullopt;
        const auto picked = g::pickedLines(it->second);
        bool same = true;
        for (std::size_t k = 0; k < picked.size(); ++k)
            same = same && picked[k] == it->second[k];
        if (same) return std::nullopt;
        Place p = field(K::Chat, group);
        const auto lines = linesOf(p.text());
        for (std::size_t i = 1; i < lines.size(); ++i)
            if (lines[i].empty()) {
                p.line = i + 1;
                return refusal(p.named() +
                                   " is empty; the game skips it when it picks a line to say and would "
                                   "never say the last line",
                               "Remove line " + std::to_string(p.line));
            }
        return refusal("The game would not say the lines of " + p.named() + " as typed", "Change them");
    }

    std::optional<Message> chatGroup(std::size_t group) const {
        static constexpr std::array<LineRule, 7> kRules = {
            &GameCheck::lineNul,       &GameCheck::lineBrace,    &GameCheck::lineDropped,
            &GameCheck::lineTooLong,   &GameCheck::strayPercent, &GameCheck::lineOverrun,
            &GameCheck::saidOtherwise,
        };
        const Place p = field(K::Chat, group);
        const auto stray = strayBrace({p.text()});
        std::size_t from = 0, n = 0;
        for (const std::string_view line : linesOf(p.text())) {
            const ChatLine l{{p.field, ++n}, group, from, line, stray};
            from += line.size() + 2;
            for (const LineRule rule : kRules)
                if (auto m = (this->*rule)(l)) return m;
        }
        if (!sameLines(group)) return chatMisread(group);
        return picking(group);
    }

    bool sameLines(std::size_t group) const {
        const auto lines = linesOf(*field(K::Chat, group).field.text);
        const auto it = p_.chat.find(groupName(group));
        return it != p_.chat.end() && it->second.size() == lines.size() &&
               std::equal(lines.begin(), lines.end(), it->second.begin());
    }

    std::optional<Message> chat() const {
        if (!chatOn_) return std::nullopt; // the game reads no chat for this bot
        for (std::size_t i = 0; i < kChatGroups.size(); ++i)
            if (auto m = chatGroup(i)) return m;
        return std::nullopt;
    }

    // Group `i` reads differently although its own lines are fine: a line before it that the game
    // takes for the start of that group would explain it.
    Message chatMisread(std::size_t i) const {
        const std::string_view name = groupName(i);
        std::vector<Place> before;
        // The credits and attachments count only when the chat section starts before them.
        if (p_.chatSection > writtenChatSection_)
            for (const Place& p : placesOf({K::Credit, K::Attachments}))
                before.push_back(p);
        for (std::size_t j = 0; j < i; ++j)
            before.push_back(field(K::Chat, j));
        const Place group = field(K::Chat, i);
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
                       "Change them");
    }

    // --- the roster entry -------------------------------------------------------------------------------

    std::optional<Message> rosterFileName() const {
        const Place name = field(K::BotName);
        constexpr std::size_t kMax = g::kBotFileNameMax - 4;
        if (name.text().size() <= kMax) return std::nullopt;
        return refusal(name.named() + " is " + chars(name.text().size()) + " long; the game has room for " +
                           std::to_string(kMax) + " and would write past its memory (a server may crash)",
                       "Shorten the name");
    }

    Place largestRosterValue() const {
        Place big = field(K::BotName);
        for (const Place& p : placesOf({K::Model, K::SaberColour, K::BotPath}))
            if (p.text().size() > big.text().size()) big = p;
        return big;
    }

    std::optional<Message> rosterFileSize() const {
        if (bot_.size() < g::kRosterLimit) return std::nullopt;
        const Place big = largestRosterValue();
        return refusal("The roster entry file would be " + chars(bot_.size()) +
                           " long; the game skips a .bot "
                           "file of " +
                           chars(g::kRosterLimit) + " or more",
                       "Shorten " + big.named() + " (" + chars(big.text().size()) + ")");
    }

    std::optional<Message> stopMark() const {
        for (const Place& p : placesOf({K::BotName, K::Model, K::SaberColour, K::BotPath}))
            if (has(p.text(), g::kStopMark))
                return refusal(p.named() + " holds \"@STOPHERE\"; the game's menu stops reading the roster "
                                           "file there and would not list the bot",
                               "Remove it");
        return std::nullopt;
    }

    std::optional<Message> userinfo() const {
        // Counted from the values as typed: the game drops the ones that do not fit before it gets there.
        g::RosterEntry typed;
        for (const RosterKey& k : kRosterKeys)
            typed.info.emplace_back(k.key, field(k.kind).text());
        const std::size_t n = g::userinfoLength(typed);
        if (n <= g::kUserinfoMax) return std::nullopt;
        return refusal("The bot's values would take " + chars(n) + " as the game adds it, " +
                           std::to_string(g::kUserinfoMax) + " at most (it would lose the personality)",
                       "Shorten " + largestRosterValue().named() + " (" +
                           chars(largestRosterValue().text().size()) + ")");
    }

    // The roster key of a field and what the bot loses when the game drops it.
    struct RosterKey {
        K kind;
        std::string_view key;
        std::string_view lost;
    };
    static constexpr std::array<RosterKey, 4> kRosterKeys = {{
        {K::BotName, "name", "the bot could not be added by its name"},
        {K::Model, "model", "the bot would wear the default model"},
        {K::SaberColour, "color1", "the saber would get the default colour"},
        {K::BotPath, "personality", "the bot would have no personality"},
    }};
    static const RosterKey& rosterKey(K kind) {
        return *std::find_if(kRosterKeys.begin(), kRosterKeys.end(),
                             [&](const RosterKey& k) { return k.kind == kind; });
    }

    std::optional<Message> infoChar(const Place& p) const {
        const std::size_t bad = p.text().find_first_of("\"\\;");
        if (bad == std::string_view::npos) return std::nullopt;
        const char c = p.text()[bad];
        return refusal(p.named() + " holds " +
                           (c == '"' ? std::string("a double quote") : "\"" + std::string(1, c) + "\"") +
                           "; the game drops a roster value holding a double quote, \";\" or \"\\\", so " +
                           std::string(rosterKey(p.field.kind).lost),
                       "Remove it");
    }
    std::optional<Message> modelLength(const Place& p) const {
        if (p.field.kind != K::Model || p.text().size() <= g::kModelMax) return std::nullopt;
        return refusal(p.named() + " is " + chars(p.text().size()) + " long; the game keeps only " +
                           chars(g::kModelMax) + " of a model's name and would not find the model",
                       "Shorten it");
    }
    // The personality file the game opens must be the one Create writes.
    std::optional<Message> botPath(const Place& p) const {
        if (p.field.kind != K::BotPath) return std::nullopt;
        const std::string file = "botfiles/" + std::string(field(K::BotName).text()) + ".jkb";
        if (g::archivePath(p.text()) == g::archivePath(file)) return std::nullopt;
        return refusal(p.named() + " does not name the bot's personality file, so the game would load "
                                   "another one or none",
                       "Type /" + fromWindows1252(file) + " into it");
    }
    std::optional<Message> rosterReadBack(const Place& p) const {
        const std::string_view key = rosterKey(p.field.kind).key;
        const auto got = r_.entries.empty() ? std::nullopt : r_.entries[0].value(key);
        if (got == p.text()) return std::nullopt;
        if (afterBlanks(p.text()).empty())
            return refusal(p.named() + " holds only blanks; the game reads no value there, so " +
                               std::string(rosterKey(p.field.kind).lost),
                           "Type a value into it");
        if (!got)
            return refusal("The game would not read " + p.named() + " from the roster entry, so " +
                               std::string(rosterKey(p.field.kind).lost),
                           "Change it");
        return refusal(
            "The game would read " + p.named() + " as " + shown(*got) +
                " (it ends a value without quotes at a blank or a letter beyond plain English ones)",
            "Change it");
    }

    std::optional<Message> rosterValues() const {
        static constexpr std::array<FieldRule, 5> kRules = {&GameCheck::nul, &GameCheck::infoChar,
                                                            &GameCheck::modelLength, &GameCheck::botPath,
                                                            &GameCheck::rosterReadBack};
        for (const Place& p : placesOf({K::BotName, K::Model, K::SaberColour, K::BotPath}))
            if (auto m = firstOf(p, kRules)) return m;
        return std::nullopt;
    }

    std::optional<Message> rosterWhole() const {
        if (r_.entries.size() == 1 && r_.entries[0].closed) return std::nullopt;
        return refusal("The game would not read the roster entry as one whole entry",
                       "Change \"Model\", \"Sabre Color\" or \"Bot path\"");
    }

    std::optional<Message> fileSize() const { return personalityFileRefused(w_, jkb_.size()); }

    const BotDefinition& w_;
    std::vector<FieldText> fields_;
    std::string_view jkb_, bot_;
    g::Personality p_;
    g::Roster r_;
    bool chatOn_ = false;
    std::size_t writtenChatSection_ = 0;

public:
    // Every rule, in the order of what it reads in the two files.
    static constexpr std::array<Rule, 19> kRules = {
        &GameCheck::fileSize,          &GameCheck::header,
        &GameCheck::generalFound,      &GameCheck::generalValues,
        &GameCheck::forceinfo,         &GameCheck::generalSize,
        &GameCheck::weaponsFound,      &GameCheck::weaponValues,
        &GameCheck::weaponsSize,       &GameCheck::attachmentsFound,
        &GameCheck::attachmentEntries, &GameCheck::attachmentsSize,
        &GameCheck::chatSection,       &GameCheck::chat,
        &GameCheck::rosterFileName,    &GameCheck::rosterFileSize,
        &GameCheck::stopMark,          &GameCheck::userinfo,
        &GameCheck::rosterValues,
    };
};

std::optional<Message> GameCheck::run() const {
    for (const Rule rule : kRules)
        if (auto m = (this->*rule)()) return m;
    return rosterWhole();
}

} // namespace

std::optional<Message> personalityFileRefused(const BotDefinition& written, std::size_t personalitySize) {
    if (personalitySize < g::kPersonalityLimit) return std::nullopt;
    std::optional<FieldText> big;
    for (const FieldText& f : fieldsOf(written)) {
        if (f.kind == K::BotPath || f.kind == K::SaberColour || f.kind == K::Model) continue;
        if (!big || f.text->size() > big->text->size()) big = f;
    }
    return refusal("The personality file would take " + chars(personalitySize) + "; the game loads none of " +
                       std::to_string(g::kPersonalityLimit) + " or more",
                   "Shorten " + quoted(big->caption) + " (" + chars(big->text->size()) + ")");
}

std::optional<Message> botNameRefusedByGame(std::string_view name) {
    const std::string n(name);
    const auto bad = [&](const std::string& why, std::string_view advice = "Change the name") {
        return refusal("\"Bot name\" " + why, advice);
    };
    if (const auto piece = g::refusedPathPiece(n))
        return bad("holds \"" + *piece +
                   "\"; the game refuses to open any file whose path holds \"..\", \"::\" "
                   "or \"q3key\", and would never load the bot");
    if (name.ends_with('.'))
        return bad("ends with \".\"; the game would open scripts/" + n +
                   ".bot and refuses any path holding \"..\", so it would never load the bot");
    const auto beyond =
        std::find_if(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
    if (beyond != name.end())
        return bad("holds " + shownCharacter(name.substr(static_cast<std::size_t>(beyond - name.begin()))) +
                       "; the game finds no personality in a .pk3 for a name beyond plain letters, nor adds "
                       "it by its menu",
                   "Change it");
    return std::nullopt;
}

std::optional<Message> forceBudgetRefused(int pointsLeft) {
    if (pointsLeft < 0 || pointsLeft > 1) return std::nullopt;
    return refusal(
        std::to_string(pointsLeft) + (pointsLeft == 1 ? " force point is" : " force points are") +
            " left; the game also charges a point each for Saber Attack and Defence level 1: more than "
            "servers give (75 at the default rank)",
        "Keep 2 points left");
}

std::optional<Message> gameMisreads(const BotDefinition& written, std::string_view personality,
                                    std::string_view roster) {
    return GameCheck(written, personality, roster).run();
}

} // namespace vantrel
