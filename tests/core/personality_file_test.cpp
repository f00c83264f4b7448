/*
 * Pins a bot's personality file down to the byte. Bots start from their defaults, are changed
 * through the force and attachment calls or straight in their fields, and are written with one
 * fixed contact address. Whole files are compared after encoding to Windows-1252, while later
 * tests search the text before it. Writing can zero force levels in the bot it is given, so the
 * order of writing and reading them matters.
 */
#include "personality_file.h"
#include "test_bots.h"
#include "test_files.h"
#include "windows1252.h"

#include <gtest/gtest.h>

#include <functional>

namespace vantrel {
namespace {

using enum ForcePower;
using test::fixture;
using test::kContact;
using test::kyleRoad;

std::string personalityBytes(BotDefinition d) {
    // The bot comes by value, so what writing changes in it stays in this copy. A text that cannot
    // be encoded fails here and goes on as an empty string.
    const auto bytes = toWindows1252(writePersonalityFile(d, kContact));
    EXPECT_TRUE(bytes);
    return bytes.value_or("");
}

TEST(PersonalityFile, MatchesTheExpectedBytes) {
    const struct {
        const char* fixture;
        std::function<BotDefinition()> make;
    } rows[] = {
        {"kyle_defaults.jkb", [] { return BotDefinition::defaults("Kyle"); }},
        {"kyle_road.jkb", kyleRoad},
        {"dark_jedi.jkb", [] { return BotDefinition::defaults("Dark Jedi"); }},
        {"credits.jkb",
         [] {
             auto d = BotDefinition::defaults("Kyle");
             d.other.botNameCredit = "Kyle Katarn";
             d.other.creatorName = "Jan \u00d8rs";
             d.other.creatorEmail = " ";
             d.other.creatorIcq = "123 456";
             d.other.comment = "Caf\u00e9 \u2013 5 \u20ac  ";
             return d;
         }},
        {"attachments_four.jkb",
         [] {
             auto d = BotDefinition::defaults("Kyle");
             AttachmentList list;
             for (auto [name, level] :
                  {std::pair{"Kyle", "2"}, {"Jan", "1"}, {"Lando", "2"}, {"Desann", "1"}}) {
                 std::string box = name;
                 AddAttachment(list, box, level);
             }
             d.other.attachmentList = list.text;
             return d;
         }},
        {"chat_emptied.jkb",
         [] {
             auto d = BotDefinition::defaults("Kyle");
             d.other.chat[1].clear(); // Killed
             return d;
         }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.fixture);
        EXPECT_EQ(personalityBytes(row.make()), fixture(row.fixture));
        // Create refuses a file by this size before it composes the file.
        BotDefinition d = row.make();
        // Both sizes count the text before encoding, so UTF-8 bytes: the euro sign in the credits
        // bot counts three here but takes one byte in the file.
        EXPECT_EQ(personalityFileSize(d, kContact), writePersonalityFile(d, kContact).size());
    }
}

// The digit after "7-" is the side, 1 for Light and 2 for Dark. Then each power has one digit at a
// fixed place: counting from 0, Jump is at 1, Grip at 6, Lightning at 7 and Rage at 8. So the
// second row gives "020000321" and then the defaults, with Attack and Defence at 1.
TEST(PersonalityFile, ForceStringOrderAndSide) {
    const struct {
        BotSide side;
        std::vector<std::pair<ForcePower, int>> levels;
        const char* expected;
    } rows[] = {
        {BotSide::Light, {}, "7-1-010000000000000110"},
        {BotSide::Dark, {{Jump, 2}, {Grip, 3}, {Lightning, 2}, {Rage, 1}}, "7-2-020000321000000110"},
        {BotSide::Light, {{Heal, 3}, {Protect, 2}, {Attack, 2}, {Throw, 2}}, "7-1-310000000200000212"},
        // One power at a time, to pin each position.
        {BotSide::Light, {{Speed, 1}, {Push, 2}, {Pull, 3}, {Invisibility, 1}}, "7-1-011231000000000110"},
        {BotSide::Light, {{Absorb, 3}, {View, 2}, {Defence, 3}}, "7-1-010000000030002130"},
        {BotSide::Dark, {{Drain, 3}, {Attack, 3}}, "7-2-010000000000030310"},
    };
    const std::string defaults = fixture("kyle_defaults.jkb");
    for (const auto& row : rows) {
        SCOPED_TRACE(row.expected);
        auto d = BotDefinition::defaults("Kyle");
        // The side goes first, since levels of the side a bot is not on are written as zero.
        SelectBotSide(d.force, row.side);
        for (auto [p, level] : row.levels)
            ChooseForceLevel(d.force, p, level);
        EXPECT_EQ(forceString(d.force), row.expected);

        // Everything else stays as in the default file.
        std::string expected = defaults;
        const std::string line = "\tforceinfo\t7-1-010000000000000110\r\n";
        // If the default line were missing, find would give npos and replace would throw, so a
        // changed default cannot slip by. The first row puts back the same line.
        expected.replace(expected.find(line), line.size(),
                         "\tforceinfo\t" + std::string(row.expected) + "\r\n");
        EXPECT_EQ(personalityBytes(d), expected);
    }
}

TEST(PersonalityFile, EveryBlockHasItsBraceOnTheNextLine) {
    // The game finds a block only when "{" starts the line right after the block name.
    auto d = BotDefinition::defaults("Kyle");
    const std::string text = writePersonalityFile(d, kContact);
    std::vector<std::string_view> blocks = {"GeneralBotInfo", "BotWeaponWeights", "EmotionalAttachments"};
    for (const auto& g : kChatGroups)
        blocks.push_back(g.name);
    // The line end in front makes the name start its line, so "Killed" cannot be found at the end
    // of "BelovedKilled".
    for (auto name : blocks)
        EXPECT_NE(text.find("\n" + std::string(name) + "\r\n{\r\n"), std::string::npos) << name;
    EXPECT_EQ(text.find("BotWeaponWeights\r\n\r\n"), std::string::npos);
}

// Writing changes the bot as well as the text: levels of the side it is not on become zero in
// both, while their charge and the levels of its own side stay.
TEST(PersonalityFile, DisabledSideLevelsAreWrittenAndLeftAsZero) {
    auto d = BotDefinition::defaults("Kyle");
    // Not reachable by clicks: a Dark power raised while the Dark group is disabled.
    d.force.level[index(Grip)] = 3;
    d.force.charge[index(Grip)] = 10;
    d.force.level[index(Heal)] = 2;
    // Taken while Grip still holds 3. The size matches the later text all the same, because a
    // level is one digit whether it is 3 or 0.
    const std::size_t size = personalityFileSize(d, kContact);
    const std::string text = writePersonalityFile(d, kContact);
    EXPECT_EQ(text.size(), size);
    EXPECT_NE(text.find("\tforceinfo\t7-1-210000000000000110\r\n"), std::string::npos);
    EXPECT_EQ(d.force.level[index(Grip)], 0);
    EXPECT_EQ(d.force.charge[index(Grip)], 10);
    EXPECT_EQ(d.force.level[index(Heal)], 2);

    // The other way round: on a Dark bot the Light power Absorb loses its level and Rage keeps its
    // 2.
    SelectBotSide(d.force, BotSide::Dark);
    d.force.level[index(Absorb)] = 1;
    d.force.level[index(Rage)] = 2;
    writePersonalityFile(d, kContact);
    EXPECT_EQ(d.force.level[index(Absorb)], 0);
    EXPECT_EQ(d.force.level[index(Rage)], 2);
}

TEST(PersonalityFile, ValuesAreWrittenAsTyped) {
    auto d = BotDefinition::defaults("Kyle");
    // These fields hold text that is written without being parsed, so a leading blank, letters, a
    // last zero and a minus sign all reach the file.
    d.general[0] = " 700";
    d.general[1] = "abc";
    d.general[2] = "0.010";
    d.weapons[12] = "-1";
    d.other.botNameCredit.clear();
    const std::string text = writePersonalityFile(d, kContact);
    for (const char* line : {"\r\n\treflex\t 700\r\n", "\r\n\taccuracy\tabc\r\n",
                             "\r\n\tturnspeed\t0.010\r\n", "\r\n\tWP_DET_PACK\t-1\r\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line;
    // Without credits the signature line is followed by three empty lines.
    EXPECT_TRUE(text.starts_with("// Kyle personality\r\n// Vantrel v1.00 by Norvik [norvik@example.org]\r\n"
                                 "\r\n\r\n\r\nGeneralBotInfo\r\n{\r\n"));
}

} // namespace
} // namespace vantrel
