/*
 * Pins the text of a bot's roster entry, first as whole entries against stored files and then line
 * by line. lines() cuts an entry at its CRLFs so that a test can pick a line by position, such as
 * the model at 3 and the personality path at 5. The tests that index check the count of nine
 * first, with an ASSERT that stops before a missing line is read.
 */
#include "roster_entry.h"
#include "test_files.h"
#include "windows1252.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

namespace vantrel {
namespace {

// Gives only what a CRLF ends: "a\r\n\r\nb" gives "a" and an empty line, and the "b" is dropped.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    for (std::size_t at = 0, end; (end = text.find("\r\n", at)) != std::string::npos; at = end + 2)
        out.push_back(text.substr(at, end - at));
    return out;
}

TEST(RosterEntry, MatchesTheExpectedBytes) {
    auto road = BotDefinition::defaults("Kyle");
    SelectBotSide(road.force, BotSide::Dark);
    road.other.saberColourNumber = "4";
    const struct {
        const char* fixture;
        BotDefinition d;
    } rows[] = {
        {"kyle_defaults.bot", BotDefinition::defaults("Kyle")},
        {"kyle_road.bot", road},
        {"dark_jedi.bot", BotDefinition::defaults("Dark Jedi")},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.fixture);
        EXPECT_EQ(toWindows1252(writeRosterEntry(row.d)), test::fixture(row.fixture));
    }
}

// A blank, a tab or a character beyond ASCII brings quotes. "a~b!" holds the first and last
// printable ASCII characters after the blank, which do not.
TEST(RosterEntry, QuotesModelAndPathOnlyWhenTheGameWouldSplitThem) {
    const struct {
        const char* value;
        const char* written;
    } rows[] = {
        {"Kyle", "Kyle"},
        {"Morgan/default_mp", "Morgan/default_mp"},
        {"/botfiles/Kyle.jkb", "/botfiles/Kyle.jkb"},
        {"a~b!", "a~b!"},
        {"Dark Jedi", "\"Dark Jedi\""},
        {" Kyle", "\" Kyle\""},
        {"Ky\tle", "\"Ky\tle\""},
        {"Zo\u00eb", "\"Zo\u00eb\""},
        {"\u20ac", "\"\u20ac\""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.value);
        auto d = BotDefinition::defaults("Kyle");
        d.other.model = row.value;
        d.other.botPath = row.value;
        d.other.saberColourNumber = row.value; // never quoted
        const auto l = lines(writeRosterEntry(d));
        ASSERT_EQ(l.size(), 9u);
        EXPECT_EQ(l[3], std::string("model\t") + row.written);
        EXPECT_EQ(l[4], std::string("color1\t") + row.value);
        EXPECT_EQ(l[5], std::string("personality\t") + row.written);
    }
}

TEST(RosterEntry, NameComesFromTheMainWindowAndThePathStaysAsLoaded) {
    auto d = BotDefinition::defaults("Kyle");
    d.botName = "Jan \"the\" Ors";
    d.other.model = std::string(*modelOfCharacter("Krussk"));
    const auto l = lines(writeRosterEntry(d));
    ASSERT_EQ(l.size(), 9u);
    // Quotes inside the name are written as they are, without an escape.
    EXPECT_EQ(l[2], "name\t\"Jan \"the\" Ors\"");
    EXPECT_EQ(l[3], "model\ttrandoshan");
    EXPECT_EQ(l[5], "personality\t/botfiles/Kyle.jkb");
    EXPECT_EQ(l[6], "//Jan \"the\" Ors - new bot! Light side...");
}

} // namespace
} // namespace vantrel
