/*
 * Reads a bot's two files once through the game's own reading rules and gives the check rules the
 * helpers they share. The BotFiles constructor parses both texts, and rules then ask it for fields
 * as Place values, which carry the caption a message needs. Helpers look for stray braces,
 * oversized blocks, NUL bytes and misread numbers, and return nullopt when there is nothing to
 * report. Their messages go through refusal, which gives them one form of ending.
 */
#include "game_check_parts.h"

#include "character_names.h"
#include "windows1252.h"

#include <algorithm>

namespace vantrel::check {

std::string chars(std::size_t n) {
    return std::to_string(n) + (n == 1 ? " character" : " characters");
}

Message refusal(const std::string& what, std::string_view advice) {
    // A second "and" would read badly, so "Remove A and B" gets ", then create the bot again."
    // while "Remove it" gets " and create the bot again."
    const bool hasAnd = advice.find(" and ") != std::string_view::npos;
    return critical(what + ". " + std::string(advice) +
                    (hasAnd ? ", then create the bot again." : " and create the bot again."));
}

std::string shown(std::string_view b) {
    constexpr std::size_t kMax = 40;
    // The cut comes before the conversion from Windows-1252, while one byte is still one
    // character, so it can't split one. A text of 41 bytes shows its first 40 and then "...".
    std::string s(b.substr(0, kMax));
    // Without the cast, a signed char would make bytes from 0x80 up negative, and accented letters
    // would turn into blanks too.
    std::replace_if(
        s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; }, ' ');
    return "\"" + fromWindows1252(s) + (b.size() > kMax ? "...\"" : "\"");
}

std::string named(char fileByte) {
    return fileByte == '"' ? std::string("a double quote") : shownFileCharacter(fileByte);
}

bool has(std::string_view s, std::string_view what) {
    return s.find(what) != std::string_view::npos;
}

std::string_view afterBlanks(std::string_view v) {
    const std::size_t at = v.find_first_not_of(" \t");
    // An all-blank text gives an empty view; substr would throw if it were handed npos.
    return at == std::string_view::npos ? std::string_view() : v.substr(at);
}

// The views point into `text`, which must outlive them. An empty text gives one empty line, and a
// text ending in CR LF gives an empty last line.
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

std::string Place::named() const {
    return quoted(field.caption) + (line ? " line " + std::to_string(line) : std::string());
}

// Depth runs on across the values, so a "{" in one value may be closed by a "}" in a later one.
std::optional<StrayBrace> strayBrace(const std::vector<std::string_view>& values) {
    int depth = 0;
    std::optional<StrayBrace> open;
    for (std::size_t v = 0; v < values.size(); ++v)
        for (std::size_t i = 0; i < values[v].size(); ++i) {
            const char c = values[v][i];
            // Remembers the "{" that leaves depth 0, the outermost one: for "{a{b}" that is
            // position 0, not 2.
            if (c == '{' && depth++ == 0) open = StrayBrace{v, i, false};
            // Must come before the decrement, which keeps depth from going below zero.
            if (c == '}' && depth == 0) return StrayBrace{v, i, true};
            if (c == '}') --depth;
        }
    // `open` stays set after its brace has been closed, so the depth decides whether it counts.
    return depth > 0 ? open : std::nullopt;
}

Message braceMessage(const std::string& where, const StrayBrace& b, std::string_view part,
                     std::string_view lost, std::string_view advice) {
    if (b.closes)
        return refusal(where + " holds \"}\"; the game ends " + std::string(part) + " there and would " +
                           std::string(lost),
                       advice);
    return refusal(where + " holds a \"{\" that is never closed; the game would read " + std::string(part) +
                       " on past its end",
                   advice);
}

std::string_view braceAdvice(const StrayBrace& b) {
    return b.closes ? "Remove it (or pair it with a \"{\" before it)"
                    : "Remove it (or close it with a \"}\" after it)";
}

std::optional<Message> blockSize(const std::string& content, std::string_view what, std::string_view advice) {
    // Content exactly as large as the buffer is refused too, so the largest that passes is the
    // kBlockBuffer - 1 named in the message.
    if (content.size() < g::kBlockBuffer) return std::nullopt;
    return refusal("The " + std::string(what) + " would take " + chars(content.size()) +
                       "; the game has room for " + std::to_string(g::kBlockBuffer - 1) +
                       " and would write past its memory",
                   advice);
}
std::string_view groupName(std::size_t i) {
    return kChatGroups[i].name;
}

namespace {
constexpr std::string_view kChatMarker = "BEGIN_CHAT_GROUPS";
} // namespace

// Keeps a reference to `written` and views of both texts, so all three must outlive this object.
BotFiles::BotFiles(const BotDefinition& written, std::string_view personality, std::string_view roster)
    : w(written)
    , fields(fieldsOf(written))
    , jkb(personality)
    , bot(roster)
    , p(g::readPersonality(personality))
    , r(g::readRoster(roster)) {
    chatOn = p.generalFound && p.generalInt("chatability") != 0;
    // The chat section as written: the marker line, an empty line, then five lines per group.
    writtenChatSection = kChatMarker.size() + 4;
    // The 12 bytes per group are five line ends (10) and the two braces.
    for (std::size_t i = 0; i < kChatGroups.size(); ++i)
        writtenChatSection += groupName(i).size() + w.other.chat[i].size() + 12;
    // The size is compared first because the subtraction would otherwise wrap around and make
    // substr throw.
    if (writtenChatSection > jkb.size() ||
        !jkb.substr(jkb.size() - writtenChatSection).starts_with(kChatMarker))
        writtenChatSection = p.chatSection; // not where it was meant to be: take the game's
}

// The result follows the order of `kinds` first and the order of `fields` within each kind.
std::vector<Place> BotFiles::placesOf(std::initializer_list<K> kinds) const {
    std::vector<Place> out;
    for (const K kind : kinds)
        for (const FieldText& f : fields)
            if (f.kind == kind) out.push_back({f});
    return out;
}

Place BotFiles::field(K kind, std::size_t index) const {
    for (const FieldText& f : fields)
        if (f.kind == kind && f.index == index) return {f};
    // Static because the returned Place keeps a pointer to the string after this call ends.
    static const std::string none; // every kind and index asked for is in the list
    return {{{}, &none, kind, index}};
}

std::optional<Message> nul(const BotFiles&, const Place& p) {
    // The length 1 is needed: a bare "\0" literal would make an empty view, which is found in
    // every text, and every field would be refused.
    if (!has(p.text(), std::string_view("\0", 1))) return std::nullopt;
    return refusal(p.named() + " holds NULL (U+0000); the game stops reading the file there", "Remove it");
}

std::optional<Message> earlyChatMarker(const BotFiles& b, const Place& p) {
    // Reports only when the section as the game finds it reaches the limit while the section as
    // written stays below it. If the constructor fell back to the game's own figure, both are
    // equal and this rule stays silent.
    if (!b.chatOn || !has(p.text(), kChatMarker) || b.p.chatSection < g::kChatLimit ||
        b.writtenChatSection >= g::kChatLimit)
        return std::nullopt;
    return refusal(p.named() + " holds \"BEGIN_CHAT_GROUPS\"; the game starts the chat there, making it " +
                       chars(b.p.chatSection) + " long, and turns it off from " +
                       std::to_string(g::kChatLimit) + " on",
                   "Remove it");
}

namespace {

// `why` ends the sentence after "would be read by the game as ...:", and `advice` is what refusal
// adds next.
struct Why {
    std::string why;
    std::string advice;
};

// The text with its blanks around cut off, as the box shows the number.
std::string_view trimmed(std::string_view t) {
    std::size_t from = 0, to = t.size();
    while (from < to && g::isNumberBlank(t[from]))
        ++from;
    while (to > from && g::isNumberBlank(t[to - 1]))
        --to;
    return t.substr(from, to - from);
}

std::string withPoint(std::string_view text, std::size_t comma) {
    std::string s(text);
    // `comma` is a position in the untrimmed text, so the swap must come before the trimming.
    s[comma] = '.';
    const std::string_view t = trimmed(s);
    // The swapped text is read again, so a number is suggested only if it now reads without fault;
    // " 1,5" leads to "Type 1.5".
    if (g::readNumber(t, g::NumberKind::Fraction).fault != g::NumberFault::None)
        return "Type the number with a point";
    return "Type " + fromWindows1252(t);
}

// `r.at` must be a position in this same `text`, since several cases quote the character found
// there.
Why whyMisread(std::string_view text, const g::NumberReading& r, g::NumberKind kind) {
    using F = g::NumberFault;
    switch (r.fault) {
    case F::Empty:
        return {"it holds no number", "Type a number"};
    case F::NoNumber:
        return {"it finds no number at its start", "Type a number"};
    case F::Skipped:
        return {"it skips " + named(text[r.at]) + " before the number", "Type only the number"};
    case F::Comma:
        return {"it takes a point, not a comma, before the decimals", withPoint(text, r.at)};
    case F::WholeOnly:
        return {"it reads only whole numbers here", "Type a whole number"};
    case F::Exponent:
        return {"it reads no power of ten (\"" + std::string(1, text[r.at]) + "\")",
                "Type the number written out"};
    case F::Trailing:
        return {"it stops reading at " + named(text[r.at]), "Type only the number"};
    case F::Range:
        if (kind == g::NumberKind::Whole)
            return {"it holds whole numbers from -2147483648 to 2147483647 only", "Type a smaller number"};
        return {"it keeps about 7 digits of a number", "Type a shorter number"};
    case F::None:
        break;
    }
    return {};
}

} // namespace

std::optional<Message> numberMisread(const std::string& where, std::string_view text, g::NumberKind kind,
                                     std::string_view advice) {
    const g::NumberReading r = g::readNumber(text, kind);
    if (r.fault == g::NumberFault::None) return std::nullopt;
    const Why w = whyMisread(text, r, kind);
    // Advice from the caller wins over the one worked out from the fault.
    return refusal(where + " would be read by the game as " + g::numberText(r.value, kind) + ": " + w.why,
                   advice.empty() ? std::string_view(w.advice) : advice);
}

} // namespace vantrel::check
