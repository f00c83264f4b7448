/*
 * Checks the conversion between UTF-8 and Windows-1252, mostly towards Windows-1252. Two tests
 * build their input one code point at a time with utf8(); the others use literals. When a text is
 * refused there is no result, and the optional second argument receives the first piece that could
 * not be written.
 */
#include "windows1252.h"

#include <gtest/gtest.h>

#include <array>

namespace vantrel {
namespace {

// Packs the bits without checking the value: U+20AC becomes E2 82 AC, but a surrogate would become
// three bytes that are not valid UTF-8, so callers must leave those out.
std::string utf8(char32_t c) {
    std::string s;
    if (c < 0x80) {
        s += static_cast<char>(c);
    } else if (c < 0x800) {
        s += static_cast<char>(0xC0 | (c >> 6));
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        s += static_cast<char>(0xE0 | (c >> 12));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        s += static_cast<char>(0xF0 | (c >> 18));
        s += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    }
    return s;
}

// The encoder copies plain ASCII in blocks: a character past ASCII is found wherever a block ends,
// and a buffer kept from a longer text holds the shorter one exactly.
TEST(Windows1252, PlainAsciiRunsOfEveryLength) {
    // Longer than any result below, so the first round must cut 300 characters down to one; each
    // later round reuses what the round before left.
    std::string kept(300, 'z');
    for (std::size_t ascii = 0; ascii <= 140; ++ascii) {
        SCOPED_TRACE(ascii);
        const std::string run(ascii, 'a');
        EXPECT_EQ(toWindows1252(run + "\u00e9" + run + "\u20ac"), run + "\xE9" + run + "\x80");
        std::string bad;
        EXPECT_EQ(toWindows1252(run + "\u0100" + run, &bad), std::nullopt);
        EXPECT_EQ(bad, "\u0100");
        EXPECT_TRUE(toWindows1252(run + "\u00e9", kept));
        EXPECT_EQ(kept, run + "\xE9");
        EXPECT_EQ(fromWindows1252(run + "\x80" + run), run + "\u20ac" + run);
    }
}

TEST(Windows1252, TheRowsThatDifferFromLatin1) {
    // The 27 assigned bytes of 0x80..0x9F, in byte order.
    const std::string text =
        "\u20ac\u201a\u0192\u201e\u2026\u2020\u2021\u02c6\u2030\u0160\u2039\u0152\u017d\u2018"
        "\u2019\u201c\u201d\u2022\u2013\u2014\u02dc\u2122\u0161\u203a\u0153\u017e\u0178";
    const std::string bytes =
        "\x80\x82\x83\x84\x85\x86\x87\x88\x89\x8A\x8B\x8C\x8E\x91\x92\x93\x94\x95\x96\x97"
        "\x98\x99\x9A\x9B\x9C\x9E\x9F";
    EXPECT_EQ(toWindows1252(text), bytes);
    EXPECT_EQ(fromWindows1252(bytes), text);
    // The literal is split because a hex escape takes every hex digit after it: "\x805" would be
    // one escape, not 0x80 and "5".
    EXPECT_EQ(toWindows1252("Caf\u00e9 \u20ac5"), "Caf\xE9 \x80"
                                                  "5");
}

TEST(Windows1252, AsciiAndLatin1MapToThemselves) {
    // Goes from 0x7F straight to 0xA0, leaving out the range where Windows-1252 differs from
    // Latin-1. The zero byte at the start is data like any other.
    for (char32_t c = 0; c <= 0xFF; c = (c == 0x7F ? 0xA0 : c + 1)) {
        const auto out = toWindows1252(utf8(c));
        ASSERT_TRUE(out) << std::hex << static_cast<unsigned>(c);
        EXPECT_EQ(*out, std::string(1, static_cast<char>(c))) << std::hex << static_cast<unsigned>(c);
    }
}

TEST(Windows1252, EachByteHasOneCharacterAndTheFiveGapsNone) {
    std::array<int, 256> hits{};
    for (char32_t c = 0; c <= 0x10FFFF; ++c) {
        if (c >= 0xD800 && c <= 0xDFFF) continue;
        const auto out = toWindows1252(utf8(c));
        if (!out) continue;
        ASSERT_EQ(out->size(), 1u) << std::hex << static_cast<unsigned>(c);
        // Through unsigned char, since a plain char may be negative from 0x80 on and would index
        // before the array.
        ++hits[static_cast<unsigned char>((*out)[0])];
    }
    // 128 ASCII characters, 96 from Latin-1 and 27 in 0x80..0x9F make 251 hits, one for each byte
    // outside the gaps.
    for (int b = 0; b < 256; ++b) {
        const bool gap = b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D;
        EXPECT_EQ(hits[b], gap ? 0 : 1) << std::hex << b;
    }
}

// A valid character without a byte is reported whole, such as the four bytes of U+1F600. Where the
// UTF-8 itself is wrong, only the byte that starts the bad sequence is reported: "\xED\xA0\x80"
// gives "\xED".
TEST(Windows1252, RefusesWhatItCannotWrite) {
    const struct {
        const char* what;
        std::string text;
        std::string bad;
    } rows[] = {
        {"U+0100", "ab\u0100c", "\u0100"},
        {"C1 control U+0081", "\u0081", "\u0081"},
        {"U+FFFD", "\ufffd", "\ufffd"},
        {"outside the BMP", "x\U0001F600", "\U0001F600"},
        {"lone continuation byte", "a\x80", "\x80"},
        {"Latin-1 byte, not UTF-8", "Caf\xE9", "\xE9"},
        {"truncated sequence", "\xC3", "\xC3"},
        {"bad continuation", "\xC3\x28", "\xC3"},
        {"overlong slash", "\xC0\xAF", "\xC0"},
        {"overlong three bytes", "\xE0\x80\xAF", "\xE0"},
        {"surrogate", "\xED\xA0\x80", "\xED"},
        {"past U+10FFFF", "\xF4\x90\x80\x80", "\xF4"},
        {"invalid lead", "\xFF", "\xFF"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        std::string bad;
        EXPECT_EQ(toWindows1252(row.text, &bad), std::nullopt);
        EXPECT_EQ(bad, row.bad);
    }
}

} // namespace
} // namespace vantrel
