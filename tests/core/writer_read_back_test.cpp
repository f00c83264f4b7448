// The writers' output seen through the game's reading rules. Expected values come from the
// defaults and from the game's rules, typed here by hand.

#include "game_reader.h"

#include "bot_definition.h"
#include "personality_file.h"
#include "roster_entry.h"
#include "windows1252.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace vantrel::game {
namespace {

using Lines = std::vector<std::string>;

std::string crlf(std::initializer_list<std::string_view> lines) {
    std::string s;
    for (auto l : lines)
        (s += l) += "\r\n";
    return s;
}

// A text that cannot be encoded makes value() throw, which ends the test before the reader sees
// anything.
std::string personalityBytes(BotDefinition d) {
    return toWindows1252(writePersonalityFile(d, "someone@example.org")).value();
}

std::string rosterBytes(const BotDefinition& d) {
    return toWindows1252(writeRosterEntry(d)).value();
}

// Takes one bot through writer, encoder and reader. Counts are compared as well as values, so a
// key or weapon too many is noticed too.
TEST(WriterReadBack, DefaultKyleGivesEveryValue) {
    const Personality p = readPersonality(personalityBytes(BotDefinition::defaults("Kyle")));
    ASSERT_TRUE(p.loaded);
    ASSERT_TRUE(p.generalFound);

    const std::pair<std::string_view, std::string_view> general[] = {
        {"reflex", "700"},  {"accuracy", "30"},  {"turnspeed", "0.01"},    {"turnspeed_combat", "0.03"},
        {"maxturn", "300"}, {"perfectaim", "0"}, {"chatability", "1"},     {"chatfrequency", "3"},
        {"hatelevel", "3"}, {"camper", "1"},     {"saberspecialist", "1"},
    };
    // The one more is forceinfo, which is checked by itself below.
    ASSERT_EQ(p.general.size(), std::size(general) + 1);
    // The carriage return of the CRLF stays in a general value as the game reads it. Numbers are
    // not harmed: "700\r" still reads as 700.
    for (const auto& [key, value] : general)
        EXPECT_EQ(p.general.at(std::string(key)), std::string(value) + "\r") << key;
    EXPECT_EQ(p.generalInt("reflex"), 700);
    // The game sums the digits in single precision.
    EXPECT_FLOAT_EQ(static_cast<float>(p.generalFloat("turnspeed")), 0.01f);
    EXPECT_FLOAT_EQ(static_cast<float>(p.generalFloat("turnspeed_combat")), 0.03f);
    EXPECT_EQ(p.forceinfo(), "7-1-010000000000000110\r");

    ASSERT_TRUE(p.weaponsFound);
    const std::pair<std::string_view, int> weapons[] = {
        {"WP_STUN_BATON", 1}, {"WP_SABER", 18},           {"WP_BRYAR_PISTOL", 9}, {"WP_BLASTER", 13},
        {"WP_DISRUPTOR", 11}, {"WP_BOWCASTER", 12},       {"WP_REPEATER", 14},    {"WP_DEMP2", 15},
        {"WP_FLECHETTE", 17}, {"WP_ROCKET_LAUNCHER", 18}, {"WP_THERMAL", 10},     {"WP_TRIP_MINE", 0},
        {"WP_DET_PACK", 0},
    };
    ASSERT_EQ(p.weapons.size(), std::size(weapons));
    for (const auto& [id, weight] : weapons)
        EXPECT_EQ(p.weaponWeight(id), weight) << id;

    // The block is there with nothing in it, which the reader tells apart from a missing block.
    EXPECT_TRUE(p.attachmentsFound);
    EXPECT_TRUE(p.attachments.empty());

    ASSERT_TRUE(p.chatRead);
    const std::map<std::string, Lines, std::less<>> chat = {
        {"Died", {"Lucky shot.", "How did that happen?!"}},
        {"Killed", {"Now THAT is what I would call skill!", "Looks like I've still got it!"}},
        {"BelovedKilled", {"%s! You'll pay dearly for that, %a!", "%s! NO!"}},
        {"Hatred", {"For what you have done, you will pay %s!"}},
        {"KilledHatedOne", {"Finally, I have my revenge.", "Take that as a lesson."}},
        {"KilledOnPurposeByLove", {"%s, what are you doing?!"}},
        {"GeneralGreetings", {"Is this where the action is?"}},
        {"ResponseGreetings", {"Should we be scared yet?"}},
        {"OrderAccepted", {"Don't worry, I am on it."}},
    };
    // Compares the whole map, so a missing, added or reordered line in any group fails. "%s" and
    // "%a" come back as they were written.
    EXPECT_EQ(p.chat, chat);

    const Roster r = readRoster(rosterBytes(BotDefinition::defaults("Kyle")));
    ASSERT_TRUE(r.loaded);
    ASSERT_EQ(r.entries.size(), 1u);
    const RosterEntry& e = r.entries[0];
    EXPECT_TRUE(e.closed);
    using KV = std::pair<std::string, std::string>;
    // A list of pairs, so the order of the keys counts too, and the comment line of the entry must
    // not show up as a value.
    EXPECT_EQ(
        e.info,
        (std::vector<KV>{
            {"name", "Kyle"}, {"model", "Kyle"}, {"color1", "0"}, {"personality", "/botfiles/Kyle.jkb"}}));
    // The path the game opens has no slash in front, though the entry holds one.
    EXPECT_EQ(personalityPath(*e.value("personality")), "botfiles/Kyle.jkb");
}

TEST(WriterReadBack, DarkBotCarriesItsPowersAndAttachments) {
    BotDefinition d = BotDefinition::defaults("Kyle");
    SelectBotSide(d.force, BotSide::Dark);
    ChooseForceLevel(d.force, ForcePower::Grip, 3);
    ChooseForceLevel(d.force, ForcePower::Lightning, 2);
    ChooseForceLevel(d.force, ForcePower::Jump, 2);
    AttachmentList list;
    std::string name = "Jan";
    AddAttachment(list, name, "2");
    // A name with a blank in it: the reader must still tell it from the level that follows.
    name = "Desann Dark";
    AddAttachment(list, name, "1");
    d.other.attachmentList = list.text;

    const Personality p = readPersonality(personalityBytes(d));
    const std::string force = p.forceinfo().value();
    // The string is "7-2-020000320000000110". The reader finds powers by its own GamePower, so
    // this checks that its order agrees with the writer's: Grip's 3 and Lightning's 2 stand side
    // by side, and the 0 of Rage right after them would catch a shift by one.
    EXPECT_EQ(forceSide(force), 2);
    EXPECT_EQ(forceLevel(force, GamePower::Grip), 3);
    EXPECT_EQ(forceLevel(force, GamePower::Lightning), 2);
    EXPECT_EQ(forceLevel(force, GamePower::Jump), 2);
    EXPECT_EQ(forceLevel(force, GamePower::Rage), 0);
    EXPECT_EQ(forceLevel(force, GamePower::SaberAttack), 1);
    EXPECT_EQ(forceLevel(force, GamePower::TeamHeal), 0);
    // The level comes back as a number and as its text, here without a carriage return.
    EXPECT_EQ(p.attachments, (std::vector<Attachment>{{"Jan", 2, "2"}, {"Desann Dark", 1, "1"}}));
}

// The writer keeps "{" on the line right after "BotWeaponWeights": with the empty line between
// them that the old layout had, the game would silently fall back to its built-in weights.
TEST(WriterReadBack, EmptyLineBeforeBraceHidesTheBlock) {
    const std::string bytes = personalityBytes(BotDefinition::defaults("Kyle"));
    // Shows that the block is found as written, so that the empty line alone explains its loss
    // below.
    EXPECT_TRUE(readPersonality(bytes).weaponsFound);

    std::string old = bytes;
    // With both line ends in the pattern, the insert lands right before the "{" line.
    const std::string name = "\r\nBotWeaponWeights\r\n";
    const auto at = old.find(name);
    ASSERT_NE(at, std::string::npos);
    old.insert(at + name.size(), "\r\n");
    const Personality p = readPersonality(old);
    // The loss stays within one block: GeneralBotInfo, which comes first in the file, is still
    // read.
    EXPECT_TRUE(p.generalFound);
    EXPECT_FALSE(p.weaponsFound);
    EXPECT_TRUE(p.weapons.empty());
}

TEST(WriterReadBack, ValuesThatWouldSplitAreQuoted) {
    // Typed by hand without quotes around the path, to show the cut at the blank: only
    // "/botfiles/Dark" is left. The writer's own entry for the same name must come back whole.
    const Roster plain =
        readRoster(crlf({"{", "name\t\"Dark Jedi\"", "personality\t/botfiles/Dark Jedi.jkb", "}"}));
    ASSERT_EQ(plain.entries.size(), 1u);
    EXPECT_EQ(plain.entries[0].value("personality"), "/botfiles/Dark");

    BotDefinition d = BotDefinition::defaults("Dark Jedi");
    const Roster written = readRoster(rosterBytes(d));
    ASSERT_EQ(written.entries.size(), 1u);
    EXPECT_EQ(written.entries[0].value("personality"), "/botfiles/Dark Jedi.jkb");
    EXPECT_EQ(written.entries[0].value("name"), "Dark Jedi");
    EXPECT_EQ(personalityPath(*written.entries[0].value("personality")), "botfiles/Dark Jedi.jkb");

    // A model with a character beyond ASCII would be cut there, unquoted.
    d.other.model = "Kylé";
    // The reader works on the encoded bytes, so the last letter comes back as the single byte E9.
    EXPECT_EQ(readRoster(rosterBytes(d)).entries.at(0).value("model"), "Kyl\xE9");
    // Unquoted, these would read as comments; "/*" would swallow the rest of the entry.
    d.other.model = "/*Kyle";
    const Roster comments = readRoster(rosterBytes(d));
    ASSERT_EQ(comments.entries.size(), 1u);
    // The color1 line and the closing brace both come after the model, so they show that nothing
    // was swallowed.
    EXPECT_TRUE(comments.entries[0].closed);
    EXPECT_EQ(comments.entries[0].value("model"), "/*Kyle");
    EXPECT_EQ(comments.entries[0].value("color1"), "0");
}

} // namespace
} // namespace vantrel::game
