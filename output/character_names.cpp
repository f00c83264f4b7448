/*
 * Turns the first code point of a UTF-8 text into the words a message shows for it. The tests run
 * from the narrow to the broad: a table for the codes below U+0020, a table of single characters,
 * then ranges, and last the character itself in quotes. The order matters, since a character named
 * in a table would otherwise get the vaguer wording of its range. A byte of the game's files is
 * first converted from Windows-1252 and then takes the same path.
 */
#include "character_names.h"

#include "windows1252.h"

#include <array>
#include <cstdint>
#include <cstdio>

namespace vantrel {

namespace {

// The code point itself is the index, so the order and the count of 32 must match U+0000 to
// U+001F: entry 9 is the TAB.
constexpr std::array<std::string_view, 32> kControls = {
    "NULL",
    "START OF HEADING",
    "START OF TEXT",
    "END OF TEXT",
    "END OF TRANSMISSION",
    "ENQUIRY",
    "ACKNOWLEDGE",
    "BELL",
    "BACKSPACE",
    "CHARACTER TABULATION",
    "LINE FEED",
    "LINE TABULATION",
    "FORM FEED",
    "CARRIAGE RETURN",
    "SHIFT OUT",
    "SHIFT IN",
    "DATA LINK ESCAPE",
    "DEVICE CONTROL ONE",
    "DEVICE CONTROL TWO",
    "DEVICE CONTROL THREE",
    "DEVICE CONTROL FOUR",
    "NEGATIVE ACKNOWLEDGE",
    "SYNCHRONOUS IDLE",
    "END OF TRANSMISSION BLOCK",
    "CANCEL",
    "END OF MEDIUM",
    "SUBSTITUTE",
    "ESCAPE",
    "INFORMATION SEPARATOR FOUR",
    "INFORMATION SEPARATOR THREE",
    "INFORMATION SEPARATOR TWO",
    "INFORMATION SEPARATOR ONE",
};

struct Named {
    char32_t code;
    std::string_view name;
};

// Searched from start to end, so the order is free. A combining mark listed here shows by its own
// name; one left out falls to isCombining and its general wording.
constexpr Named kInvisible[] = {
    {0x007F, "DELETE"},
    {0x0085, "NEXT LINE"},
    {0x00A0, "NO-BREAK SPACE"},
    {0x00AD, "SOFT HYPHEN"},
    {0x0300, "COMBINING GRAVE ACCENT"},
    {0x0301, "COMBINING ACUTE ACCENT"},
    {0x0302, "COMBINING CIRCUMFLEX ACCENT"},
    {0x0303, "COMBINING TILDE"},
    {0x0304, "COMBINING MACRON"},
    {0x0306, "COMBINING BREVE"},
    {0x0307, "COMBINING DOT ABOVE"},
    {0x0308, "COMBINING DIAERESIS"},
    {0x030A, "COMBINING RING ABOVE"},
    {0x030B, "COMBINING DOUBLE ACUTE ACCENT"},
    {0x030C, "COMBINING CARON"},
    {0x0327, "COMBINING CEDILLA"},
    {0x0328, "COMBINING OGONEK"},
    {0x034F, "COMBINING GRAPHEME JOINER"},
    {0x061C, "ARABIC LETTER MARK"},
    {0x180E, "MONGOLIAN VOWEL SEPARATOR"},
    {0x2000, "EN QUAD"},
    {0x2001, "EM QUAD"},
    {0x2002, "EN SPACE"},
    {0x2003, "EM SPACE"},
    {0x2004, "THREE-PER-EM SPACE"},
    {0x2005, "FOUR-PER-EM SPACE"},
    {0x2006, "SIX-PER-EM SPACE"},
    {0x2007, "FIGURE SPACE"},
    {0x2008, "PUNCTUATION SPACE"},
    {0x2009, "THIN SPACE"},
    {0x200A, "HAIR SPACE"},
    {0x200B, "ZERO WIDTH SPACE"},
    {0x200C, "ZERO WIDTH NON-JOINER"},
    {0x200D, "ZERO WIDTH JOINER"},
    {0x200E, "LEFT-TO-RIGHT MARK"},
    {0x200F, "RIGHT-TO-LEFT MARK"},
    {0x2028, "LINE SEPARATOR"},
    {0x2029, "PARAGRAPH SEPARATOR"},
    {0x202A, "LEFT-TO-RIGHT EMBEDDING"},
    {0x202B, "RIGHT-TO-LEFT EMBEDDING"},
    {0x202C, "POP DIRECTIONAL FORMATTING"},
    {0x202D, "LEFT-TO-RIGHT OVERRIDE"},
    {0x202E, "RIGHT-TO-LEFT OVERRIDE"},
    {0x202F, "NARROW NO-BREAK SPACE"},
    {0x205F, "MEDIUM MATHEMATICAL SPACE"},
    {0x2060, "WORD JOINER"},
    {0x2061, "FUNCTION APPLICATION"},
    {0x2062, "INVISIBLE TIMES"},
    {0x2063, "INVISIBLE SEPARATOR"},
    {0x2064, "INVISIBLE PLUS"},
    {0x2066, "LEFT-TO-RIGHT ISOLATE"},
    {0x2067, "RIGHT-TO-LEFT ISOLATE"},
    {0x2068, "FIRST STRONG ISOLATE"},
    {0x2069, "POP DIRECTIONAL ISOLATE"},
    {0x3000, "IDEOGRAPHIC SPACE"},
    {0xFEFF, "ZERO WIDTH NO-BREAK SPACE"},
    {0xFFFD, "REPLACEMENT CHARACTER"},
};

bool isCombining(char32_t c) {
    return (c >= 0x0300 && c <= 0x036F) || (c >= 0x1AB0 && c <= 0x1AFF) || (c >= 0x1DC0 && c <= 0x1DFF) ||
           (c >= 0x20D0 && c <= 0x20FF) || (c >= 0xFE20 && c <= 0xFE2F);
}

// Pads to four hex digits and grows beyond them: U+00A0, but U+1F600. Even eight digits fit the
// buffer.
std::string number(char32_t c) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(c));
    return buf;
}

// The first code point of valid UTF-8 and its length; nullopt-like 0 length for anything else.
std::pair<char32_t, std::size_t> decode(std::string_view s) {
    if (s.empty()) return {0, 0};
    const auto b0 = static_cast<unsigned char>(s[0]);
    // The top bits of the first byte give the length: 0xC3 >> 5 is 6, so two bytes. A continuation
    // byte (0x80 to 0xBF) or 0xF8 and above matches none and gives 0.
    const std::size_t n = b0 < 0x80 ? 1 : (b0 >> 5) == 6 ? 2 : (b0 >> 4) == 14 ? 3 : (b0 >> 3) == 30 ? 4 : 0;
    if (n == 0 || s.size() < n) return {0, 0};
    // The mask keeps the first byte's own bits, 0x1F for two bytes. For "é", C3 A9, that leaves 3,
    // and the loop makes (3 << 6) | 0x29 = U+00E9.
    char32_t c = n == 1 ? b0 : b0 & (0x7F >> n);
    for (std::size_t i = 1; i < n; ++i) {
        const auto b = static_cast<unsigned char>(s[i]);
        if ((b >> 6) != 2) return {0, 0};
        c = (c << 6) | (b & 0x3F);
    }
    return {c, n};
}

} // namespace

std::string shownCharacter(std::string_view utf8) {
    const auto [c, n] = decode(utf8);
    // The length tells failure, not the code: a NUL byte decodes to code 0 with length 1 and is
    // shown as NULL.
    if (n == 0) return "a character that is no text";
    if (c < kControls.size()) return std::string(kControls[c]) + " (" + number(c) + ")";
    for (const Named& named : kInvisible)
        if (named.code == c) return std::string(named.name) + " (" + number(c) + ")";
    // U+0085 was caught by the table above; its unnamed neighbours, such as U+0081, end here.
    if (c >= 0x80 && c <= 0x9F) return "a control character (" + number(c) + ")";
    if ((c >= 0xFE00 && c <= 0xFE0F))
        return "VARIATION SELECTOR-" + std::to_string(c - 0xFE00 + 1) + " (" + number(c) + ")";
    if (isCombining(c)) return "a combining mark (" + number(c) + ")";
    return "\"" + std::string(utf8.substr(0, n)) + "\"";
}

std::string shownFileCharacter(char byte) {
    // The explicit length of 1 keeps a NUL byte, which a C string would lose.
    return shownCharacter(fromWindows1252(std::string_view(&byte, 1)));
}

} // namespace vantrel
