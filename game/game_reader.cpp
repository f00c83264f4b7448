#include "game_reader.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace vantrel::game {

namespace {

bool isKeyEdge(char c) {
    return c == '\t' || c == ' ' || c == '\n';
}

// The separators around an attachment's name and level.
bool isAttachmentGap(char c) {
    return c == ' ' || c == '{' || c == '\t' || c == '\r' || c == '\n';
}
bool endsAttachmentWord(char c) {
    return c == '{' || c == '\t' || c == '\r' || c == '\n';
}

// The roster tokenizer reads bytes as signed char: everything from 0x80 up is "below a space".
bool isRosterBlank(char c) {
    const auto b = static_cast<unsigned char>(c);
    return b <= 0x20 || b >= 0x80;
}

char lowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool sameIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) { return lowerAscii(x) == lowerAscii(y); });
}

// The game's "//" comments in a block: the rest of the line turns to blanks, its LF stays.
std::string blankComments(std::string_view block) {
    std::string s(block);
    for (std::size_t i = 0; i + 1 < s.size(); ++i) {
        if (s[i] != '/' || s[i + 1] != '/') continue;
        for (; i < s.size() && s[i] != '\n'; ++i)
            s[i] = ' ';
    }
    return s;
}

// findValue in a block whose comments are blanked already: one blanking serves all of its keys.
std::optional<std::string> valueIn(std::string_view block, std::string_view key) {
    if (key.empty()) return std::nullopt;
    for (std::size_t p = block.find(key); p != std::string_view::npos; p = block.find(key, p + 1)) {
        std::size_t i = p + key.size();
        if (p > 0 && !isKeyEdge(block[p - 1])) continue;
        if (i < block.size() && !isKeyEdge(block[i])) continue;
        while (i < block.size() && (block[i] == ' ' || block[i] == '\t'))
            ++i;
        const std::size_t lineEnd = std::min(block.find('\n', i), block.size());
        return std::string(block.substr(i, lineEnd - i));
    }
    return std::nullopt;
}

std::vector<Attachment> parseAttachments(std::string_view b) {
    std::vector<Attachment> out;
    std::size_t i = 0;
    const auto word = [&] {
        std::string w;
        for (; i < b.size() && !endsAttachmentWord(b[i]); ++i)
            w += b[i];
        return w;
    };
    const auto skipGap = [&] {
        while (i < b.size() && isAttachmentGap(b[i]))
            ++i;
    };
    while (out.size() < static_cast<std::size_t>(kMaxAttachments)) {
        skipGap();
        if (i >= b.size() || b[i] == '}') break;
        Attachment a;
        a.name = word();
        skipGap();
        a.levelText = word();
        a.level = asInt(a.levelText);
        out.push_back(std::move(a));
    }
    return out;
}

// The lines of a chat group: the two bytes after "{" (its CR LF) are skipped, CR and TAB are
// dropped, and each LF ends a line; text after the last LF is no line.
std::vector<std::string> chatLines(std::string_view content) {
    std::vector<std::string> lines;
    std::string line;
    for (std::size_t i = 2; i < content.size(); ++i) {
        const char c = content[i];
        if (c == '\r' || c == '\t') continue;
        if (c == '\n') {
            lines.push_back(std::move(line));
            line.clear();
        } else {
            line += c;
        }
    }
    return lines;
}

// One key = value pair into an entry's info string, with the info string's refusals.
void setInfo(RosterEntry& e, const std::string& key, const std::string& value) {
    const auto forbidden = [](const std::string& s) { return s.find_first_of("\\;\"") != std::string::npos; };
    if (forbidden(key) || forbidden(value)) return;
    std::erase_if(e.info, [&](const auto& kv) { return kv.first == key; });
    if (value.empty()) return;
    std::size_t length = 0;
    for (const auto& [k, v] : e.info)
        length += 2 + k.size() + v.size();
    if (length + 2 + key.size() + value.size() >= kInfoLimit) return;
    e.info.emplace_back(key, value);
}

} // namespace

NumberKind numberKindOf(std::string_view generalKey) {
    return std::find(kFractionKeys.begin(), kFractionKeys.end(), generalKey) != kFractionKeys.end()
               ? NumberKind::Fraction
               : NumberKind::Whole;
}

std::string_view visibleText(std::string_view bytes) {
    return bytes.substr(0, bytes.find('\0'));
}

std::optional<std::size_t> findBlockName(std::string_view text, std::string_view name) {
    if (name.empty()) return std::nullopt;
    for (std::size_t p = text.find(name); p != std::string_view::npos; p = text.find(name, p + 1)) {
        const std::size_t end = p + name.size();
        if (p == 0 || text[p - 1] != '\n' || end + 2 >= text.size() || text[end + 2] != '{') continue;
        return p;
    }
    return std::nullopt;
}

std::optional<std::string> findBlock(std::string_view text, std::string_view name) {
    const auto p = findBlockName(text, name);
    if (!p) return std::nullopt;
    // The content starts after the first "{" from the byte after the name's next one.
    const std::size_t begin = text.find('{', *p + name.size() + 1) + 1;
    std::size_t i = begin;
    for (int depth = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '}' && depth == 0) break;
        if (c == '{') ++depth;
        if (c == '}') --depth;
    }
    return std::string(text.substr(begin, i - begin));
}

std::optional<std::string> findValue(std::string_view block, std::string_view key) {
    return valueIn(blankComments(block), key);
}

int Personality::generalInt(std::string_view key) const {
    const auto it = general.find(key);
    return it == general.end() ? 0 : asInt(it->second);
}

double Personality::generalFloat(std::string_view key) const {
    const auto it = general.find(key);
    return it == general.end() ? 0.0 : asFloat(it->second);
}

int Personality::weaponWeight(std::string_view id) const {
    const auto it = weapons.find(id);
    return it == weapons.end() ? 0 : asInt(it->second);
}

std::optional<std::string> Personality::forceinfo() const {
    const auto it = general.find("forceinfo");
    if (it == general.end()) return std::nullopt;
    return it->second;
}

Personality readPersonality(std::string_view bytes) {
    Personality p;
    if (bytes.size() >= kPersonalityLimit) return p;
    p.loaded = true;
    const std::string_view text = visibleText(bytes);

    auto general = findBlock(text, "GeneralBotInfo");
    if (!general) return p;
    p.generalFound = true;
    p.generalBlock = std::move(*general);
    const std::string generalText = blankComments(p.generalBlock);
    for (const auto key : kGeneralKeys)
        if (auto v = valueIn(generalText, key)) p.general.emplace(key, std::move(*v));
    if (auto v = valueIn(generalText, "forceinfo")) p.general.emplace("forceinfo", std::move(*v));

    if (auto weapons = findBlock(text, "BotWeaponWeights")) {
        p.weaponsFound = true;
        p.weaponsBlock = std::move(*weapons);
        const std::string weaponsText = blankComments(p.weaponsBlock);
        for (const auto id : kWeaponIds)
            if (auto v = valueIn(weaponsText, id)) p.weapons.emplace(id, std::move(*v));
    }

    constexpr std::string_view kAttachments = "EmotionalAttachments";
    if (auto attachments = findBlock(text, kAttachments)) {
        p.attachmentsFound = true;
        p.attachmentsBlock = std::move(*attachments);
        // The entries are read with no end test but a "}" where an entry would start: a missing level
        // reads on past the block.
        const std::size_t at = *findBlockName(text, kAttachments);
        p.attachments = parseAttachments(text.substr(text.find('{', at + kAttachments.size() + 1) + 1));
    }

    const std::size_t begin = text.find("BEGIN_CHAT_GROUPS");
    if (begin == std::string_view::npos) return p;
    const std::string_view rest = text.substr(begin);
    p.chatSection = rest.size();
    if (p.generalInt("chatability") == 0 || rest.size() >= kChatLimit) return p;
    p.chatRead = true;
    for (const auto name : kChatGroupNames)
        if (const auto group = findBlock(rest, name)) p.chat.emplace(name, chatLines(*group));
    return p;
}

std::optional<int> forceLevel(std::string_view forceinfo, GamePower power) {
    const std::size_t at = 4 + static_cast<std::size_t>(power);
    if (at >= forceinfo.size() || forceinfo[at] < '0' || forceinfo[at] > '9') return std::nullopt;
    return forceinfo[at] - '0';
}

std::optional<int> forceSide(std::string_view forceinfo) {
    if (forceinfo.size() < 3 || forceinfo[2] < '0' || forceinfo[2] > '9') return std::nullopt;
    return forceinfo[2] - '0';
}

bool isSaid(std::string_view chatLine) {
    return chatLine.size() <= kChatLineLimit;
}

ChatMarkers markersOf(std::string_view group) {
    // Every event with a player fills %s but the general greeting; only a beloved one's death has two.
    return {group != "GeneralGreetings", group == "BelovedKilled"};
}

namespace {
// Walks a line as the game fills it: `filled` gets each marker the group fills, `stray` each "%"
// the game does not fill (its position), `plain` each byte copied as it is.
template <class Filled, class Stray, class Plain>
void fillWalk(std::string_view line, std::string_view group, Filled filled, Stray stray, Plain plain) {
    const ChatMarkers m = markersOf(group);
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] != '%') {
            plain();
            continue;
        }
        const char next = i + 1 < line.size() ? line[i + 1] : '\0';
        if ((next == 's' && m.s) || (next == 'a' && m.a))
            filled();
        else
            stray(i);
        ++i;
    }
}
} // namespace

std::optional<std::size_t> strayPercent(std::string_view line, std::string_view group) {
    std::optional<std::size_t> at;
    fillWalk(
        line, group, [] {}, [&](std::size_t i) { at = at ? at : i; }, [] {});
    return at;
}

std::size_t longestFilled(std::string_view line, std::string_view group) {
    std::size_t n = 0;
    fillWalk(
        line, group, [&] { n += kPlayerNameMax; }, [&](std::size_t) { ++n; }, [&] { ++n; });
    return n;
}

std::vector<std::optional<std::string>> pickedLines(const std::vector<std::string>& lines) {
    // The game drops the CRs in place: its buffer holds the lines, each ended by an LF, an end byte,
    // then what is left of the group's text as written (CR LF after "{" and after every line).
    std::string buffer;
    for (const auto& l : lines)
        (buffer += l) += '\n';
    const std::size_t held = buffer.size();
    std::string written = "\r\n";
    for (const auto& l : lines)
        (written += l) += "\r\n";
    buffer += '\0';
    if (written.size() > buffer.size()) buffer += written.substr(buffer.size());
    // The game's search for line k counts LFs from the start, and after each one it counts it
    // passes over the byte that follows without looking at it. The search for line k + 1 walks the
    // same way on from where the one for line k stops, so one walk finds where every pick starts.
    std::vector<std::optional<std::string>> picked(lines.size());
    if (lines.empty()) return picked;
    std::vector<std::optional<std::size_t>> starts(lines.size());
    starts[0] = 0;
    for (std::size_t i = 0, line = 1; line < lines.size() && i < buffer.size(); ++i) {
        if (buffer[i] != '\n') continue;
        starts[line++] = ++i;
    }
    // Beyond the buffer's end lies what the game's memory held before: unknown.
    for (std::size_t k = 0; k < lines.size(); ++k) {
        const auto at = starts[k];
        if (!at) continue;
        const std::size_t lf = buffer.find('\n', *at);
        if (lf == std::string::npos && *at >= held) continue;
        // The game copies up to the LF; what is said ends at the first end byte.
        const std::string_view copied = std::string_view(buffer).substr(*at, lf - *at);
        picked[k] = std::string(copied.substr(0, copied.find('\0')));
    }
    return picked;
}

std::string saidAs(std::string_view line) {
    const auto blank = [](char c) { return static_cast<signed char>(c) <= ' '; };
    const auto at = [&](std::size_t i, std::string_view what) { return line.substr(i, what.size()) == what; };
    std::string said;
    const auto word = [&](std::string_view w) {
        if (!said.empty()) said += ' ';
        said += w;
    };
    for (std::size_t i = 0; i < line.size();) {
        if (blank(line[i])) {
            ++i;
        } else if (at(i, "//")) {
            break;
        } else if (at(i, "/*")) {
            const std::size_t close = line.find("*/", i + 2);
            i = close == std::string_view::npos ? line.size() : close + 2;
        } else if (line[i] == '"') {
            const std::size_t close = std::min(line.find('"', i + 1), line.size());
            word(line.substr(i + 1, close - i - 1));
            i = close + 1;
        } else {
            const std::size_t start = i;
            while (i < line.size() && !blank(line[i]) && line[i] != '"' && !at(i, "//") && !at(i, "/*"))
                ++i;
            word(line.substr(start, i - start));
        }
    }
    return said;
}

std::string collapsedBlanks(std::string_view line) {
    std::string out;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == ' ' && (out.empty() || out.back() == ' ')) continue;
        out += line[i];
    }
    if (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

bool Tokens::skipToToken(bool& newLine) {
    const std::size_t n = text_.size();
    for (;;) {
        while (pos_ < n && isRosterBlank(text_[pos_])) {
            if (text_[pos_] == '\n') newLine = true;
            ++pos_;
        }
        if (pos_ >= n) return false;
        const std::string_view two = text_.substr(pos_, 2);
        if (two == "//") {
            while (pos_ < n && text_[pos_] != '\n')
                ++pos_;
        } else if (two == "/*") {
            const std::size_t close = text_.find("*/", pos_ + 2);
            pos_ = close == std::string_view::npos ? n : close + 2;
        } else {
            return true;
        }
    }
}

std::optional<std::string> Tokens::next(bool sameLine) {
    const std::size_t n = text_.size();
    bool newLine = false;
    if (!skipToToken(newLine)) return std::nullopt;
    if (newLine && sameLine) return std::string();
    std::string token;
    if (text_[pos_] == '"') {
        const std::size_t close = std::min(text_.find('"', pos_ + 1), n);
        token = text_.substr(pos_ + 1, close - pos_ - 1);
        pos_ = std::min(close + 1, n);
    } else {
        const std::size_t start = pos_;
        while (pos_ < n && !isRosterBlank(text_[pos_]))
            ++pos_;
        token = text_.substr(start, pos_ - start);
    }
    // The game's token buffer holds 1023 bytes; the rest of a longer token is read and lost.
    if (token.size() > kTokenMax) token.resize(kTokenMax);
    return token;
}

std::optional<std::string> RosterEntry::value(std::string_view key) const {
    // The latest pair wins; the game compares keys without case.
    for (auto it = info.rbegin(); it != info.rend(); ++it)
        if (sameIgnoringCase(it->first, key)) return it->second;
    return std::nullopt;
}

Roster readRoster(std::string_view bytes) {
    Roster r;
    if (bytes.size() >= kRosterLimit) return r;
    r.loaded = true;
    Tokens tokens(visibleText(bytes));
    for (;;) {
        const auto open = tokens.next();
        if (!open || *open != "{") break;
        RosterEntry e;
        for (;;) {
            const auto key = tokens.next();
            if (!key || key->empty()) break;
            if (*key == "}") {
                e.closed = true;
                break;
            }
            auto value = tokens.next(true);
            setInfo(e, *key, value && !value->empty() ? *value : "<NULL>");
        }
        const bool closed = e.closed;
        r.entries.push_back(std::move(e));
        if (!closed) break;
    }
    return r;
}

std::string personalityPath(std::string_view value) {
    if (!value.empty() && (value.front() == '/' || value.front() == '\\')) value.remove_prefix(1);
    return std::string(value);
}

std::string archivePath(std::string_view value) {
    std::string p = personalityPath(value);
    for (char& c : p)
        c = c == '\\' ? '/' : lowerAscii(c);
    return p;
}

std::optional<std::string> refusedPathPiece(std::string_view path) {
    for (const std::string_view piece : {"..", "::"})
        if (path.find(piece) != std::string_view::npos) return std::string(piece);
    std::string lower(path);
    for (char& c : lower)
        c = lowerAscii(c);
    const std::size_t key = lower.find("q3key");
    if (key != std::string::npos) return std::string(path.substr(key, 5));
    return std::nullopt;
}

std::size_t userinfoLength(const RosterEntry& e, std::string_view team) {
    const auto valueOr = [&](std::string_view key, std::string_view fallback) {
        const auto v = e.value(key);
        return v && !v->empty() ? *v : std::string(fallback);
    };
    const std::string model = valueOr("model", "visor/default");
    // In the order the game sets them; skill is set twice, the second time as " 4.00".
    const std::pair<std::string_view, std::string> pairs[] = {
        {"name", valueOr("name", "")},
        {"rate", "25000"},
        {"snaps", "20"},
        {"handicap", "50"},
        {"model", model},
        {"team_model", model},
        {"sex", "male"},
        {"color1", valueOr("color1", "4")},
        {"color2", "5"},
        {"personality", valueOr("personality", "botfiles/default.jkb")},
        {"skill", " 4.00"},
        {"team", std::string(team)},
    };
    std::size_t n = 0;
    for (const auto& [key, value] : pairs)
        n += 2 + key.size() + value.size();
    return n;
}

} // namespace vantrel::game
