#include "game_check.h"

#include "game_reader.h"
#include "personality_file.h"
#include "windows1252.h"
#include "written_fields.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace vantrel {

namespace {

namespace g = game;

constexpr std::string_view kChatMarker = "BEGIN_CHAT_GROUPS";
constexpr std::string_view kAgain = " and create the bot again.";

Message refusal(std::string text) {
    return {std::move(text), Icon::Critical};
}

std::string bytes(std::size_t n) {
    return std::to_string(n) + " bytes";
}

// Bytes of the files as the window shows them, controls as blanks, cut when long.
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

// A brace that makes the game end a block somewhere else than where it was written: the first "}"
// with no "{" before it, or else a "{" never closed. The block's content is `values` in order (the
// files' own text in a block holds no brace).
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
            if (values[v][i] == '{') {
                if (depth == 0) open = StrayBrace{v, i, false};
                ++depth;
            } else if (values[v][i] == '}') {
                if (depth == 0) return StrayBrace{v, i, true};
                --depth;
            }
        }
    return depth > 0 ? open : std::nullopt;
}

Message braceMessage(const std::string& where, const StrayBrace& b, std::string_view block,
                     std::string_view lost) {
    if (b.closes)
        return refusal(where + " holds \"}\"; the game takes it for the end of " + std::string(block) +
                       " and would " + std::string(lost) + ". Remove it (or pair it with a \"{\" before it)" +
                       std::string(kAgain));
    return refusal(where + " holds a \"{\" that is never closed; the game would read " + std::string(block) +
                   " on past its end, into the text after it. Remove it (or close it with a \"}\" after it)" +
                   std::string(kAgain));
}

Message blockNotFound(std::string_view what, std::string_view block, std::string_view then) {
    return refusal("The game would not find the " + std::string(what) + " (the block " + std::string(block) +
                   ") in the personality file" + std::string(then) + ". Check the bot's values" +
                   std::string(kAgain));
}

// The key of each row of a table, in the table's order.
template <class Table, class Row>
std::vector<std::string_view> keysOf(const Table& table, std::string_view Row::*key) {
    std::vector<std::string_view> keys;
    for (const Row& row : table)
        keys.push_back(row.*key);
    return keys;
}

std::string_view chatAbilityCaption() {
    for (const GeneralParameter& p : kGeneralParameters)
        if (p.key == "chatability") return p.caption;
    return "chatability";
}

std::string caption(const BotDefinition& w, const std::string& field) {
    return "\"" + std::string(captionOf(w, field)) + "\"";
}

// The personality file's fields, in the order of the file.
std::vector<const std::string*> personalityFields(const BotDefinition& w) {
    const OtherOptions& o = w.other;
    std::vector<const std::string*> f = {&w.botName,      &o.botNameCredit, &o.creatorName,
                                         &o.creatorEmail, &o.creatorIcq,    &o.comment};
    for (const auto& v : w.general)
        f.push_back(&v);
    for (const auto& v : w.weapons)
        f.push_back(&v);
    f.push_back(&o.attachmentList);
    for (const auto& v : o.chat)
        f.push_back(&v);
    return f;
}

// A field, or one line of a multi-line field (lines count from 1), as a message names it; the text
// is made only for a message.
struct Place {
    const std::string* field;
    std::size_t line = 0;
};

// The checks of one bot, in the order of the fields in the two files.
class GameCheck {
public:
    GameCheck(const BotDefinition& w, std::string_view personality, std::string_view roster)
        : w_(w)
        , o_(w.other)
        , jkb_(personality)
        , bot_(roster) {}

    std::optional<Message> run() {
        if (auto m = personality()) return m;
        return rosterEntry();
    }

private:
    std::string caption(const std::string& field) const { return vantrel::caption(w_, field); }
    std::string where(const std::string& field, std::size_t line) const {
        return caption(field) + " line " + std::to_string(line);
    }
    std::string named(const Place& p) const { return p.line ? where(*p.field, p.line) : caption(*p.field); }

    const std::string& largest(std::initializer_list<const std::string*> fields) const {
        const std::string* big = *fields.begin();
        for (const std::string* f : fields)
            if (f->size() > big->size()) big = f;
        return *big;
    }

    std::optional<Message> oneLine(const std::string& v) const {
        if (v.find_first_of("\r\n") == std::string::npos) return std::nullopt;
        return refusal(caption(v) +
                       " holds a line break; it is a one-line value, and the break would split its line of "
                       "the file, so the game would not read it as typed. Remove the line break" +
                       std::string(kAgain));
    }

    std::optional<Message> nulByte(std::string_view text, const Place& place) const {
        if (!has(text, std::string_view("\0", 1))) return std::nullopt;
        return refusal(named(place) + " holds a NUL byte; the game stops reading the file there. Remove it" +
                       std::string(kAgain));
    }

    // A BEGIN_CHAT_GROUPS before the real one starts the chat section early; it matters when that
    // alone makes the section too long.
    std::optional<Message> earlyChatMarker(std::string_view text, const Place& place) const {
        if (!chatOn_ || !has(text, kChatMarker) || personality_.chatSection < g::kChatLimit ||
            writtenChatSection_ >= g::kChatLimit)
            return std::nullopt;
        return refusal(named(place) +
                       " holds \"BEGIN_CHAT_GROUPS\"; the game starts the chat section there, "
                       "which makes it " +
                       bytes(personality_.chatSection) + " long, and turns chat off for a chat section of " +
                       std::to_string(g::kChatLimit) + " bytes or more. Remove it" + std::string(kAgain));
    }

    std::optional<Message> personality() {
        if (auto m = personalityFileRefused(w_, jkb_.size())) return m;
        personality_ = g::readPersonality(jkb_);
        chatOn_ = personality_.generalFound && personality_.generalInt("chatability") != 0;
        // The chat section as written: the marker line, an empty line, then five lines per group.
        writtenChatSection_ = kChatMarker.size() + 4;
        for (std::size_t i = 0; i < kChatGroups.size(); ++i)
            writtenChatSection_ += kChatGroups[i].name.size() + o_.chat[i].size() + 12;
        if (writtenChatSection_ > jkb_.size() ||
            !jkb_.substr(jkb_.size() - writtenChatSection_).starts_with(kChatMarker))
            writtenChatSection_ = personality_.chatSection; // not where it was meant to be: take the game's

        for (const std::string* v : {&w_.botName, &o_.botNameCredit, &o_.creatorName, &o_.creatorEmail,
                                     &o_.creatorIcq, &o_.comment}) {
            if (auto m = oneLine(*v)) return m;
            if (auto m = nulByte(*v, {v})) return m;
            if (auto m = earlyChatMarker(*v, {v})) return m;
        }
        if (!personality_.generalFound) return blockNotFound("general parameters", "GeneralBotInfo", "");

        const auto keys = keysOf(kGeneralParameters, &GeneralParameter::key);
        if (auto m = keyBlock(w_.general, keys, personality_.general,
                              "the general parameters' block (GeneralBotInfo)"))
            return m;
        const std::string force = forceString(w_.force);
        if (personality_.forceinfo() != force + "\r")
            return keyMisread(w_.general, keys.size(), "forceinfo", "the force powers",
                              personality_.forceinfo());
        if (auto m = blockSize(personality_.generalBlock, "GeneralBotInfo", "the general parameters"))
            return m;

        if (!personality_.weaponsFound)
            return blockNotFound("weapon weights", "BotWeaponWeights", " and would use its own");
        if (auto m = keyBlock(w_.weapons, keysOf(kWeaponWeights, &WeaponWeight::id), personality_.weapons,
                              "the weapon weights' block (BotWeaponWeights)"))
            return m;
        if (auto m = blockSize(personality_.weaponsBlock, "BotWeaponWeights", "the weapon weights")) return m;

        if (auto m = attachments()) return m;
        return chat();
    }

    std::optional<Message> blockSize(const std::string& content, std::string_view block,
                                     std::string_view what) const {
        if (content.size() < g::kBlockBuffer) return std::nullopt;
        return refusal(
            "The block of " + std::string(what) + " (" + std::string(block) + ") would be " +
            bytes(content.size()) + " long as the game reads it; the game copies a block into a buffer of " +
            bytes(g::kBlockBuffer) + " and would write past it (a server may crash). Shorten its values" +
            std::string(kAgain));
    }

    // General parameters or weapon weights: one key line per value, in this order.
    template <std::size_t N>
    std::optional<Message>
    keyBlock(const std::array<std::string, N>& values, const std::vector<std::string_view>& keys,
             const std::map<std::string, std::string, std::less<>>& read, std::string_view block) const {
        const std::vector<std::string_view> views(values.begin(), values.end());
        const auto stray = strayBrace(views);
        for (std::size_t i = 0; i < N; ++i) {
            const std::string& v = values[i];
            if (auto m = oneLine(v)) return m;
            if (auto m = nulByte(v, {&v})) return m;
            if (has(v, "//"))
                return refusal(
                    caption(v) +
                    " holds \"//\"; the game reads the rest of its line as a comment and would cut the "
                    "value there. Remove the \"//\"" +
                    std::string(kAgain));
            if (stray && stray->value == i)
                return braceMessage(caption(v), *stray, block,
                                    "lose the rest of this value and every value after it");
            const std::string_view value = afterBlanks(v);
            if (value.size() + 1 >= g::kValueBuffer)
                return refusal(caption(v) + " is " + bytes(value.size()) +
                               " long; the game copies a value with its line's CR into a buffer of " +
                               bytes(g::kValueBuffer) + ", so it may be at most " +
                               bytes(g::kValueBuffer - 2) +
                               ", or the game writes past the buffer (a server may crash). Shorten it" +
                               std::string(kAgain));
            if (auto m = earlyChatMarker(v, {&v})) return m;
            const auto it = read.find(keys[i]);
            if (it != read.end() && it->second.size() == value.size() + 1 && it->second.starts_with(value) &&
                it->second.back() == '\r')
                continue;
            const std::optional<std::string> got =
                it == read.end() ? std::nullopt : std::optional<std::string>(it->second);
            return keyMisread(values, i, keys[i], caption(v), got);
        }
        return std::nullopt;
    }

    // The game read something else for key `key` (the value at `index`, or past the values): an earlier
    // value holding the key would explain it.
    template <std::size_t N>
    Message keyMisread(const std::array<std::string, N>& values, std::size_t index, std::string_view key,
                       const std::string& what, const std::optional<std::string>& got) const {
        for (std::size_t j = 0; j < index && j < N; ++j)
            if (g::findValue("\t" + values[j] + "\r", key))
                return refusal(caption(values[j]) + " holds \"" + std::string(key) +
                               "\", the game's name for " + what +
                               "; the game would take what follows it there for " + what + ". Change " +
                               caption(values[j]) + std::string(kAgain));
        if (!got)
            return refusal("The game would not find " + what +
                           " in the personality file. Check the bot's values" + std::string(kAgain));
        std::string_view v = *got;
        if (v.ends_with('\r')) v.remove_suffix(1);
        return refusal("The game would read " + what + " as " + shown(v) +
                       " instead of what is typed. Change it" + std::string(kAgain));
    }

    std::optional<Message> attachments() const {
        if (!personality_.attachmentsFound)
            return refusal(
                "The game would not find the emotional attachments (the block EmotionalAttachments) "
                "in the personality file. Check the bot's values" +
                std::string(kAgain));
        const std::string& list = o_.attachmentList;
        const auto stray = strayBrace({list});
        const auto& read = personality_.attachments;
        std::size_t entry = 0, from = 0, n = 0;
        for (const std::string_view line : linesOf(list)) {
            ++n;
            const std::size_t at = from;
            from += line.size() + 2;
            if (line.empty()) continue; // the game skips it, as the list shows no entry there
            const Place here{&list, n};
            if (auto m = nulByte(line, here)) return m;
            if (stray && stray->at >= at && stray->at < at + line.size())
                return braceMessage(named(here), *stray,
                                    "the emotional attachments' block (EmotionalAttachments)",
                                    "lose the rest of the list");
            const std::size_t tab = line.find('\t');
            const std::string_view name = line.substr(0, tab);
            const std::string_view level =
                afterBlanks(tab == std::string_view::npos ? std::string_view() : line.substr(tab + 1));
            if (name.empty())
                return refusal(
                    named(here) +
                    " has no name; the game would take its level for the name and shift the entries "
                    "after it. Clear the list and add the attachment again with a name" +
                    std::string(kAgain));
            if (entry == static_cast<std::size_t>(g::kMaxAttachments))
                return refusal(named(here) + " is a fifth attachment; the game reads at most " +
                               std::to_string(g::kMaxAttachments) + ". Remove it" + std::string(kAgain));
            if (name.front() == ' ')
                return refusal(
                    named(here) +
                    " starts with a blank; the game skips blanks before an attachment's name. Remove "
                    "them" +
                    std::string(kAgain));
            if (has(line, "{"))
                return refusal(named(here) +
                               " holds \"{\"; the game ends an attachment's name or level there. Remove it" +
                               std::string(kAgain));
            for (const auto& [what, text, max] : {std::tuple{"name", name, g::kAttachmentNameMax},
                                                  std::tuple{"level", level, g::kAttachmentLevelMax}})
                if (text.size() > max)
                    return refusal(
                        named(here) + " has a " + what + " of " + bytes(text.size()) +
                        "; the game copies it into a buffer of " + bytes(max + 1) + " (" +
                        std::to_string(max) +
                        " and its end) and would write past it (a server may crash). Shorten the " + what +
                        " to " + bytes(max) + std::string(kAgain));
            if (auto m = earlyChatMarker(line, here)) return m;
            if (entry >= read.size())
                return refusal("The game would not read " + named(here) + ". Change the list" +
                               std::string(kAgain));
            if (read[entry].name != name || read[entry].levelText != level)
                return refusal("The game would read " + named(here) + " as the name " +
                               shown(read[entry].name) + " with the level " + shown(read[entry].levelText) +
                               " instead of what is typed. Change it" + std::string(kAgain));
            ++entry;
        }
        if (read.size() != entry)
            return refusal("The game would read more emotional attachments than " + caption(list) +
                           " holds. Change the list" + std::string(kAgain));
        return blockSize(personality_.attachmentsBlock, "EmotionalAttachments", "the emotional attachments");
    }

    std::optional<Message> chat() const {
        if (!chatOn_) return std::nullopt; // the game reads no chat for this bot
        if (personality_.chatSection >= g::kChatLimit) {
            const auto& c = o_.chat;
            const std::string& big = *std::max_element(
                c.begin(), c.end(), [](const auto& a, const auto& b) { return a.size() < b.size(); });
            return refusal(
                "The chat section of the personality file would be " + bytes(personality_.chatSection) +
                " long; the game turns chat off for a bot whose chat section is " +
                std::to_string(g::kChatLimit) + " bytes or more. Shorten the chat texts (the longest is " +
                caption(big) + ", " + bytes(big.size()) + ") or set \"" + std::string(chatAbilityCaption()) +
                "\" to 0" + std::string(kAgain));
        }
        for (std::size_t i = 0; i < kChatGroups.size(); ++i) {
            const std::string& text = o_.chat[i];
            const auto stray = strayBrace({text});
            std::size_t from = 0, n = 0;
            const auto lines = linesOf(text);
            for (const std::string_view line : lines) {
                ++n;
                const std::size_t at = from;
                from += line.size() + 2;
                const Place here{&text, n};
                if (auto m = nulByte(line, here)) return m;
                // The game's lines: an LF ends one, CR and TAB are dropped.
                std::size_t said = 0;
                for (std::size_t k = 0; k <= line.size(); ++k) {
                    if (k == line.size() || line[k] == '\n') {
                        if (said > g::kChatLineLimit)
                            return refusal(named(here) + " is " + bytes(said) +
                                           " long; the game never says a chat line longer than " +
                                           bytes(g::kChatLineLimit) + ". Shorten it" + std::string(kAgain));
                        said = 0;
                    } else if (line[k] != '\r' && line[k] != '\t') {
                        ++said;
                    }
                }
                if (stray && stray->at >= at && stray->at < at + line.size())
                    return braceMessage(named(here), *stray, "the chat group",
                                        "never say this line or the lines after it");
                if (has(line, "\t"))
                    return refusal(named(here) +
                                   " holds a TAB; the game drops TABs from chat lines and would say the "
                                   "line without it. Replace it with a space" +
                                   std::string(kAgain));
                if (has(line, "\r") || has(line, "\n"))
                    return refusal(named(here) +
                                   " holds a lone CR or LF; the game would drop the CR or break the line "
                                   "at the LF. Remove it" +
                                   std::string(kAgain));
            }
            const auto it = personality_.chat.find(kChatGroups[i].name);
            const bool same = it != personality_.chat.end() && it->second.size() == lines.size() &&
                              std::equal(lines.begin(), lines.end(), it->second.begin());
            if (!same) return chatMisread(i);
        }
        return std::nullopt;
    }

    // Group `i` reads differently although its own lines are fine: a line before it that the game
    // takes for the start of that group would explain it.
    Message chatMisread(std::size_t i) const {
        const std::string_view name = kChatGroups[i].name;
        // The attachments count only when the chat section starts before them.
        std::vector<const std::string*> before;
        if (personality_.chatSection > writtenChatSection_) before.push_back(&o_.attachmentList);
        for (std::size_t j = 0; j < i; ++j)
            before.push_back(&o_.chat[j]);
        for (const std::string* text : before) {
            // Each text follows "{" CR LF and is followed by CR LF "}".
            if (const auto p = g::findBlockName("\n" + *text + "\r\n}", name)) {
                const std::size_t line = lineAt(*text, *p - 1);
                return refusal(
                    where(*text, line) + " is \"" + std::string(name) +
                    "\" with a \"{\" starting the next line; the game takes that for the start of the "
                    "chat group of " +
                    caption(o_.chat[i]) + " and would say the lines after it instead. Change line " +
                    std::to_string(line) + std::string(kAgain));
            }
        }
        return refusal("The game would not read the chat lines of " + caption(o_.chat[i]) +
                       " as typed. Change them" + std::string(kAgain));
    }

    std::optional<Message> rosterEntry() const {
        const std::string& name = w_.botName;
        if (name.size() + 4 > g::kBotFileNameMax)
            return refusal(
                caption(name) + " is " + bytes(name.size()) +
                " long; the game reads the roster file's name \"scripts/<name>.bot\" into a buffer of "
                "128 bytes, so a bot name may be at most " +
                bytes(g::kBotFileNameMax - 4) +
                ", or the game writes past the buffer (a server may crash). Shorten the name" +
                std::string(kAgain));
        const std::string& big = largest({&name, &o_.model, &o_.saberColourNumber, &o_.botPath});
        if (bot_.size() >= g::kRosterLimit)
            return refusal("The roster entry file would be " + bytes(bot_.size()) +
                           " long; the game skips a .bot file of " + std::to_string(g::kRosterLimit) +
                           " bytes or more, and the bot could not be added. Shorten " + caption(big) + " (" +
                           bytes(big.size()) + ")" + std::string(kAgain));
        struct Pair {
            std::string_view key;
            const std::string* value;
            std::string_view lost;
        };
        const Pair pairs[] = {
            {"name", &name, "the bot could not be added by its name"},
            {"model", &o_.model, "the bot would wear the default model"},
            {"color1", &o_.saberColourNumber, "the saber would get the default colour"},
            {"personality", &o_.botPath, "the bot would have no personality"},
        };
        std::size_t info = 0;
        for (const Pair& p : pairs)
            info += 2 + p.key.size() + p.value->size();
        if (info >= g::kInfoLimit)
            return refusal(
                "The roster entry would be " + bytes(info) +
                " long as the game holds it (\"\\name\\...\\personality\\...\"); the game keeps at most " +
                bytes(g::kInfoLimit - 1) + " and would drop the values that do not fit. Shorten " +
                caption(big) + " (" + bytes(big.size()) + ")" + std::string(kAgain));

        const g::Roster r = g::readRoster(bot_);
        const g::RosterEntry* entry = r.entries.empty() ? nullptr : &r.entries[0];
        for (const Pair& p : pairs) {
            const std::string& v = *p.value;
            if (auto m = oneLine(v)) return m;
            if (auto m = nulByte(v, {&v})) return m;
            const std::size_t bad = v.find_first_of("\"\\;");
            if (bad != std::string::npos)
                return refusal(
                    caption(v) + " holds " +
                    (v[bad] == '"' ? std::string("a double quote") : "\"" + std::string(1, v[bad]) + "\"") +
                    "; the game drops a roster value that holds a double quote, \";\" or \"\\\", so " +
                    std::string(p.lost) + ". Remove it" + std::string(kAgain));
            if (&v == &o_.model && v.size() > g::kModelMax)
                return refusal(caption(v) + " is " + bytes(v.size()) + " long; the game keeps only " +
                               bytes(g::kModelMax) +
                               " of a model's name and would not find the model. Shorten it" +
                               std::string(kAgain));
            if (&v == &o_.botPath) {
                if (v.size() > g::kPersonalityPathMax)
                    return refusal(caption(v) + " is " + bytes(v.size()) + " long; the game keeps only " +
                                   bytes(g::kPersonalityPathMax) +
                                   " of it and would not find the personality file. Shorten it" +
                                   std::string(kAgain));
                for (const std::string_view refused : {"..", "::"})
                    if (has(v, refused))
                        return refusal(
                            caption(v) + " holds \"" + std::string(refused) +
                            "\"; the game refuses to open a path holding \"..\" or \"::\", so the bot "
                            "would have no personality. Change it" +
                            std::string(kAgain));
            }
            const auto got = entry ? entry->value(p.key) : std::nullopt;
            if (got == v) continue;
            if (!got)
                return refusal("The game would not read " + caption(v) + " from the roster entry, so " +
                               std::string(p.lost) + ". Change it" + std::string(kAgain));
            return refusal(
                "The game would read " + caption(v) + " as " + shown(*got) +
                " instead of what is typed (it ends a value written without quotes at a blank or a "
                "byte beyond ASCII). Change it" +
                std::string(kAgain));
        }
        if (r.entries.size() != 1 || !entry->closed)
            return refusal("The game would not read the roster entry as one whole entry. Change \"Model\", "
                           "\"Sabre Color\" or \"Bot path\"" +
                           std::string(kAgain));
        return std::nullopt;
    }

    const BotDefinition& w_;
    const OtherOptions& o_;
    std::string_view jkb_, bot_;
    g::Personality personality_;
    bool chatOn_ = false;
    std::size_t writtenChatSection_ = 0;
};

} // namespace

std::optional<Message> personalityFileRefused(const BotDefinition& written, std::size_t personalitySize) {
    if (personalitySize < g::kPersonalityLimit) return std::nullopt;
    const auto fields = personalityFields(written);
    const std::string& big = **std::max_element(fields.begin(), fields.end(),
                                                [](auto a, auto b) { return a->size() < b->size(); });
    return refusal("The personality file would be " + bytes(personalitySize) +
                   " long; the game refuses a personality file of " + std::to_string(g::kPersonalityLimit) +
                   " bytes or more, and the bot would have no personality at all. Shorten " +
                   caption(written, big) + " (" + bytes(big.size()) + ")" + std::string(kAgain));
}

std::optional<Message> gameMisreads(const BotDefinition& written, std::string_view personality,
                                    std::string_view roster) {
    return GameCheck(written, personality, roster).run();
}

} // namespace vantrel
