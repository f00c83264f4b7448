// The game's reading rules, and the writers' output seen through them. Expected values come from
// the designed defaults and from the game's rules, typed here by hand.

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

// Every line, the last included, gets CR LF. The block search depends on this: a name and its
// brace with only an LF between them are not found, as the "LF line ends" row below shows.
std::string crlf(std::initializer_list<std::string_view> lines) {
    std::string s;
    for (auto l : lines)
        (s += l) += "\r\n";
    return s;
}

// The path is definition, text, then Windows-1252 bytes, because the reader works on bytes. The
// conversion result is unwrapped unchecked, so a test must pass a definition whose text can be
// converted.
std::string personalityBytes(BotDefinition d) {
    return toWindows1252(writePersonalityFile(d, "someone@example.org")).value();
}

std::string rosterBytes(const BotDefinition& d) {
    return toWindows1252(writeRosterEntry(d)).value();
}

// A hand-made personality file: a GeneralBotInfo block with the given key lines, then `rest`.
std::string handMade(std::initializer_list<std::string_view> generalLines, std::string_view rest = {}) {
    // The comment line in front is needed: a block name at the very start of the text is not
    // counted, so without it GeneralBotInfo would not be found.
    std::string s = crlf({"// hand made", "GeneralBotInfo", "{"});
    // The TAB gives each key the blank edge that findValue asks for, and the line end lets its
    // value stop before the next key.
    for (auto l : generalLines)
        ((s += '\t') += l) += "\r\n";
    // The closing brace ends its own line, so a block name that opens `rest` stands right after a
    // line end and can be found.
    return s + "}\r\n" + std::string(rest);
}

// Sends the default definition through both writers and back through the reader. The expected
// values are typed by hand, so a change of a default, of the layout or of a reading rule fails
// here.
TEST(WriterReadBack, DefaultKyleGivesEveryValue) {
    const Personality p = readPersonality(personalityBytes(BotDefinition::defaults("Kyle")));
    ASSERT_TRUE(p.loaded);
    ASSERT_TRUE(p.generalFound);

    const std::pair<std::string_view, std::string_view> general[] = {
        {"reflex", "700"},  {"accuracy", "30"},  {"turnspeed", "0.01"},    {"turnspeed_combat", "0.03"},
        {"maxturn", "300"}, {"perfectaim", "0"}, {"chatability", "1"},     {"chatfrequency", "3"},
        {"hatelevel", "3"}, {"camper", "1"},     {"saberspecialist", "1"},
    };
    // The one extra key is forceinfo, which is checked by itself below. Comparing the count as
    // well means that a key the table does not know fails the test.
    ASSERT_EQ(p.general.size(), std::size(general) + 1);
    // A value runs up to the LF, so the CR of the line end stays in it. The number conversions
    // below stop at that CR.
    for (const auto& [key, value] : general)
        EXPECT_EQ(p.general.at(std::string(key)), std::string(value) + "\r") << key;
    EXPECT_EQ(p.generalInt("reflex"), 700);
    EXPECT_DOUBLE_EQ(p.generalFloat("turnspeed"), 0.01);
    EXPECT_DOUBLE_EQ(p.generalFloat("turnspeed_combat"), 0.03);
    EXPECT_EQ(p.forceinfo(), "7-1-010000000000000110\r");

    ASSERT_TRUE(p.weaponsFound);
    const std::pair<std::string_view, int> weapons[] = {
        {"WP_STUN_BATON", 1}, {"WP_SABER", 18},           {"WP_BRYAR_PISTOL", 9}, {"WP_BLASTER", 13},
        {"WP_DISRUPTOR", 11}, {"WP_BOWCASTER", 12},       {"WP_REPEATER", 14},    {"WP_DEMP2", 15},
        {"WP_FLECHETTE", 17}, {"WP_ROCKET_LAUNCHER", 18}, {"WP_THERMAL", 10},     {"WP_TRIP_MINE", 0},
        {"WP_DET_PACK", 0},
    };
    // With equal counts and each listed id looked up, the weapons read are exactly the listed
    // ones.
    ASSERT_EQ(p.weapons.size(), std::size(weapons));
    for (const auto& [id, weight] : weapons)
        EXPECT_EQ(p.weaponWeight(id), weight) << id;

    // An empty attachments block still counts as found; "found" and "has entries" are separate
    // results.
    EXPECT_TRUE(p.attachmentsFound);
    EXPECT_TRUE(p.attachments.empty());

    // Chat is read only when chatability allows it, and the default of 1 does. The map below is
    // worth comparing only after that, hence the ASSERT.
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
    // Comparing whole maps makes a missing group, an extra group and a changed order of lines
    // within a group all fail.
    EXPECT_EQ(p.chat, chat);

    const Roster r = readRoster(rosterBytes(BotDefinition::defaults("Kyle")));
    ASSERT_TRUE(r.loaded);
    ASSERT_EQ(r.entries.size(), 1u);
    const RosterEntry& e = r.entries[0];
    EXPECT_TRUE(e.closed);
    using KV = std::pair<std::string, std::string>;
    // The pairs are compared as a list, so their order and any duplicate count too, which a lookup
    // by key would not show.
    EXPECT_EQ(
        e.info,
        (std::vector<KV>{
            {"name", "Kyle"}, {"model", "Kyle"}, {"color1", "0"}, {"personality", "/botfiles/Kyle.jkb"}}));
    // The roster value starts with a slash and the path to open does not: one leading separator is
    // dropped.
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
    // The blank checks that a name in the list is not split there: a TAB, not a blank, stands
    // between a name and its level.
    name = "Desann Dark";
    AddAttachment(list, name, "1");
    // Only the list's text goes into the definition, so what is read back below has passed through
    // that text form.
    d.other.attachmentList = list.text;

    const Personality p = readPersonality(personalityBytes(d));
    const std::string force = p.forceinfo().value();
    EXPECT_EQ(forceSide(force), 2);
    EXPECT_EQ(forceLevel(force, GamePower::Grip), 3);
    EXPECT_EQ(forceLevel(force, GamePower::Lightning), 2);
    EXPECT_EQ(forceLevel(force, GamePower::Jump), 2);
    // Rage, SaberAttack and TeamHeal are not set above. They show that raising the chosen powers
    // leaves the others at their expected levels, 1 for SaberAttack and 0 for the other two.
    EXPECT_EQ(forceLevel(force, GamePower::Rage), 0);
    EXPECT_EQ(forceLevel(force, GamePower::SaberAttack), 1);
    EXPECT_EQ(forceLevel(force, GamePower::TeamHeal), 0);
    EXPECT_EQ(p.attachments, (std::vector<Attachment>{{"Jan", 2}, {"Desann Dark", 1}}));
}

// The writer keeps "{" on the line right after "BotWeaponWeights": with the empty line between
// them that the old layout had, the game would silently fall back to its built-in weights.
TEST(WriterReadBack, EmptyLineBeforeBraceHidesTheBlock) {
    const std::string bytes = personalityBytes(BotDefinition::defaults("Kyle"));
    // This is the control: the block is found before the edit, so its loss below can only come
    // from the inserted line.
    EXPECT_TRUE(readPersonality(bytes).weaponsFound);

    std::string old = bytes;
    // The line ends on both sides make this match the whole line. The position just behind the
    // match is where the brace stands, so inserting there puts an empty line between name and
    // brace.
    const std::string name = "\r\nBotWeaponWeights\r\n";
    const auto at = old.find(name);
    // The test must stop here if the name is absent: npos plus the 20 bytes of `name` wraps round
    // to 19, and the insert would quietly land near the start of the file.
    ASSERT_NE(at, std::string::npos);
    old.insert(at + name.size(), "\r\n");
    const Personality p = readPersonality(old);
    // The damage stays local: the general block is still read, and only the weapons block is lost.
    EXPECT_TRUE(p.generalFound);
    EXPECT_FALSE(p.weaponsFound);
    EXPECT_TRUE(p.weapons.empty());
}

TEST(WriterReadBack, ValuesThatWouldSplitAreQuoted) {
    // First the unquoted case, typed by hand: the path is cut at its blank. The writer's output
    // for the same name must then come back whole.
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
    // The letter é is the single byte 0xE9 in Windows-1252. Unquoted, a byte that high ends the
    // word and leaves "Kyl", so getting it back proves the quotes.
    EXPECT_EQ(readRoster(rosterBytes(d)).entries.at(0).value("model"), "Kyl\xE9");
    // Unquoted, these would read as comments; "/*" would swallow the rest of the entry.
    d.other.model = "/*Kyle";
    const Roster comments = readRoster(rosterBytes(d));
    ASSERT_EQ(comments.entries.size(), 1u);
    EXPECT_TRUE(comments.entries[0].closed);
    EXPECT_EQ(comments.entries[0].value("model"), "/*Kyle");
    EXPECT_EQ(comments.entries[0].value("color1"), "0");
}

// A name counts only with a line end before it and the brace exactly two bytes after it. In
// "x\r\nG\r\n{" those two are CR and LF; an empty line puts a CR where the brace should be. The
// two bytes themselves are not checked, as "xy" shows. Braces are counted in pairs, so "{a{b}c}d}"
// gives "a{b}c", and an unclosed block runs to the end of the text.
TEST(FindBlock, CountsOnlyNameAloneOnItsLineWithBraceNext) {
    const struct {
        const char* label;
        std::string text;
        std::optional<std::string> content;
    } rows[] = {
        {"CR LF then brace", "x\r\nG\r\n{\r\na\r\n}\r\n", "\r\na\r\n"},
        {"empty line between", "x\r\nG\r\n\r\n{\r\na\r\n}\r\n", std::nullopt},
        {"LF line ends", "x\nG\n{\na\n}\n", std::nullopt},
        {"blank after the name", "x\r\nG \r\n{\r\na\r\n}\r\n", std::nullopt},
        {"indented brace", "x\r\nG\r\n {\r\na\r\n}\r\n", std::nullopt},
        {"at the very start", "G\r\n{a}", std::nullopt},
        {"inside a word, then proper", "xG\r\n{bad}\r\nG\r\n{good}", "good"},
        {"nested braces", "\nG\r\n{a{b}c}d}", "a{b}c"},
        {"never closed", "\nG\r\n{abc", "abc"},
        {"any two bytes before the brace", "\nGxy{z}", "z"},
        {"absent", "\nH\r\n{z}", std::nullopt},
    };
    for (const auto& row : rows)
        EXPECT_EQ(findBlock(row.text, "G"), row.content) << row.label;
}

// The edges of the block serve as blank edges too. A comment is overwritten with blanks, not
// removed: in "5 //x\r\n" the blank, the three bytes of "//x" and the CR leave five blanks after
// the 5. A key with nothing behind it gives an empty value, while a missing key gives none.
TEST(FindValue, KeyNeedsBlankEdgesAndValueRunsToLineEnd) {
    const struct {
        const char* label;
        std::string block;
        std::string_view key;
        std::optional<std::string> value;
    } rows[] = {
        {"writer's line", "\r\n\treflex\t700\r\n", "reflex", "700\r"},
        {"blanks before the value", "\r\n\treflex \t  42\r\n", "reflex", "42\r"},
        {"longer key first", "\r\n\tturnspeed_combat\t3\r\n\tturnspeed\t1\r\n", "turnspeed", "1\r"},
        {"inside a word", "\r\n\txreflex 5\r\n\treflexes 6\r\n", "reflex", std::nullopt},
        {"at the block start", "reflex 9", "reflex", "9"},
        {"at the block end", "\r\n\treflex", "reflex", ""},
        {"commented out", "\r\n//\treflex\t5\r\n\treflex\t7\r\n", "reflex", "7\r"},
        {"comment after the value", "\r\n\treflex\t5 //x\r\n", "reflex", "5" + std::string(5, ' ')},
        {"value holding the key", "\r\n\tcamper\tcamper\r\n", "camper", "camper\r"},
        {"missing", "\r\n\tcamper\t1\r\n", "reflex", std::nullopt},
    };
    for (const auto& row : rows)
        EXPECT_EQ(findValue(row.block, row.key), row.value) << row.label;
}

TEST(Numbers, ConvertLikeTheCLibrary) {
    EXPECT_EQ(asInt("700\r"), 700);
    EXPECT_EQ(asInt(" 12x"), 12);
    // Text without a number reads as 0 and is no error, so a chatability of "yes" counts as
    // switched off in the chat test further down.
    EXPECT_EQ(asInt("abc"), 0);
    EXPECT_EQ(asInt(""), 0);
    EXPECT_DOUBLE_EQ(asFloat("0.010\r"), 0.01);
    EXPECT_DOUBLE_EQ(asFloat("fast"), 0.0);
}

TEST(Personality, SizeLimitNulAndMissingGeneralBlock) {
    const std::string file = handMade({"reflex\t5"}, crlf({"BotWeaponWeights", "{", "\tWP_SABER\t3", "}"}));
    const Personality whole = readPersonality(file);
    EXPECT_TRUE(whole.weaponsFound);
    EXPECT_EQ(whole.weaponWeight("WP_SABER"), 3);

    // The limit itself is already too long: kPersonalityLimit - 1 bytes load, and the one blank
    // added next makes the file fail.
    std::string padded = file + std::string(kPersonalityLimit - 1 - file.size(), ' ');
    EXPECT_TRUE(readPersonality(padded).loaded);
    padded += ' ';
    EXPECT_FALSE(readPersonality(padded).loaded);

    std::string cut = file;
    // The NUL goes directly before the name. The bytes of the block are unchanged, yet it is no
    // longer found.
    cut.insert(cut.find("BotWeaponWeights"), 1, '\0');
    EXPECT_FALSE(readPersonality(cut).weaponsFound);

    // The "//" line gives the weapons name the line end it needs before it. The block is thus well
    // formed, and it goes unread only because there is no general block.
    const std::string noGeneral = crlf({"//", "BotWeaponWeights", "{", "\tWP_SABER\t3", "}"});
    const Personality p = readPersonality(noGeneral);
    EXPECT_TRUE(p.loaded);
    EXPECT_FALSE(p.generalFound);
    EXPECT_FALSE(p.weaponsFound);
}

// In the "empty name" row the leading TAB is skipped, so "2" becomes a name and "Jan" its level,
// which reads as 0. The next word, "1", is then a name as well. One missing name shifts everything
// after it.
TEST(Personality, AttachmentEntries) {
    const struct {
        const char* label;
        std::string body;
        std::vector<Attachment> read;
    } rows[] = {
        {"writer's list", "Kyle\t2\r\nJan\t1\r\n\r\n", {{"Kyle", 2}, {"Jan", 1}}},
        {"blank inside the name", "Ky le\t2\r\n", {{"Ky le", 2}}},
        {"level as the C library reads it", "Kyle\t2x\r\nJan\tx\r\n", {{"Kyle", 2}, {"Jan", 0}}},
        {"at most four",
         "a\t1\r\nb\t1\r\nc\t1\r\nd\t1\r\ne\t1\r\n",
         {{"a", 1}, {"b", 1}, {"c", 1}, {"d", 1}}},
        // An entry with an empty name loses its place: the level is read as a name.
        {"empty name", "\t2\r\nJan\t1\r\n", {{"2", 0}, {"1", 0}}},
        {"empty", "\r\n", {}},
    };
    for (const auto& row : rows) {
        const Personality p = readPersonality(
            handMade({"chatability\t0"}, "EmotionalAttachments\r\n{\r\n" + row.body + "}\r\n"));
        EXPECT_TRUE(p.attachmentsFound) << row.label;
        EXPECT_EQ(p.attachments, row.read) << row.label;
    }
}

TEST(Personality, ChatLinesAndWhenChatIsRead) {
    // TABs and CRs are dropped from a line, so "a\tb" becomes "ab" and "c\r\r\n" becomes "c".
    // Killed has an empty line before its brace and therefore must not be found.
    const std::string chat = "BEGIN_CHAT_GROUPS\r\n\r\nDied\r\n{\r\na\tb\r\nc\r\r\n" + std::string(128, 'x') +
                             "\r\n" + std::string(129, 'y') +
                             "\r\n}\r\n\r\nKilled\r\n\r\n{\r\nhidden\r\n}\r\n";
    const Personality on = readPersonality(handMade({"chatability\t1"}, chat));
    ASSERT_TRUE(on.chatRead);
    const Lines died = {"ab", "c", std::string(128, 'x'), std::string(129, 'y')};
    EXPECT_EQ(on.chat.at("Died"), died);
    // A line that is too long is still stored; only isSaid tells them apart, with 128 bytes as the
    // longest line said.
    EXPECT_TRUE(isSaid(died[2]));
    EXPECT_FALSE(isSaid(died[3]));
    EXPECT_EQ(on.chat.count("Killed"), 0u);

    // Three separate reasons for unread chat: chatability 0, chatability without a number, and no
    // chat section in the file.
    EXPECT_FALSE(readPersonality(handMade({"chatability\t0"}, chat)).chatRead);
    EXPECT_FALSE(readPersonality(handMade({"chatability\tyes"}, chat)).chatRead);
    EXPECT_FALSE(readPersonality(handMade({"chatability\t1"})).chatRead);

    // The chat section, from its marker to the end of the file, must stay below the limit.
    const std::string head = handMade({"chatability\t1"});
    const std::string section = "BEGIN_CHAT_GROUPS\r\nDied\r\n{\r\nhi\r\n}\r\n";
    // The blanks bring the section to exactly kChatLimit - 1 bytes. The head is left out of the
    // sum because counting starts at the marker.
    const std::string fits = section + std::string(kChatLimit - 1 - section.size(), ' ');
    EXPECT_TRUE(readPersonality(head + fits).chatRead);
    EXPECT_FALSE(readPersonality(head + fits + " ").chatRead);
}

// A key with no value on its line, or only a comment there, reads as "<NULL>". A pair whose value
// holds a backslash, a semicolon or an inner quote is dropped, so looking it up finds nothing.
TEST(Roster, TokensValuesAndLimits) {
    const struct {
        const char* label;
        std::string text;
        std::string_view key;
        std::optional<std::string> value;
    } rows[] = {
        {"unquoted blank cuts", "{\r\npersonality\t/botfiles/Dark Jedi.jkb\r\n}\r\n", "personality",
         "/botfiles/Dark"},
        {"quoted keeps blanks", "{\r\npersonality\t\"/botfiles/Dark Jedi.jkb\"\r\n}\r\n", "personality",
         "/botfiles/Dark Jedi.jkb"},
        {"high byte splits unquoted", "{\r\nmodel\tKyl\xE9x\r\n}\r\n", "model", "Kyl"},
        {"high byte kept quoted", "{\r\nmodel\t\"Kyl\xE9\"\r\n}\r\n", "model", "Kyl\xE9"},
        {"quoted line break", "{\r\nmodel\t\"a\r\nb\"\r\n}\r\n", "model", "a\r\nb"},
        {"backslash dropped", "{\r\nmodel\ta\\b\r\n}\r\n", "model", std::nullopt},
        {"semicolon dropped", "{\r\nmodel\ta;b\r\n}\r\n", "model", std::nullopt},
        {"quote inside dropped", "{\r\nmodel\ta\"b\r\n}\r\n", "model", std::nullopt},
        {"value on the next line", "{\r\nmodel\r\nKyle\r\n}\r\n", "model", "<NULL>"},
        {"comment as the value", "{\r\nmodel\t//Kyle\r\n}\r\n", "model", "<NULL>"},
        {"comments around", "// head\r\n{ /* x */ model\tKyle // tail\r\n}\r\n", "model", "Kyle"},
        {"last one wins", "{\r\nmodel\ta\r\nmodel\tb\r\n}\r\n", "model", "b"},
        {"key without case", "{\r\nModel\tX\r\n}\r\n", "model", "X"},
        {"name keeps its quotes' content", "{\r\nname\t\"Ky\"le\"\r\n}\r\n", "name", "Ky"},
        {"no opening brace", "model\tKyle\r\n", "model", std::nullopt},
        // "\name\" + 1000 bytes, then "\model\" + 10 bytes is 1023: with its NUL, exactly 1024.
        {"just inside the entry limit",
         "{\r\nname\t" + std::string(1000, 'n') + "\r\nmodel\t" + std::string(10, 'm') + "\r\n}\r\n", "model",
         std::string(10, 'm')},
        {"past the entry limit",
         "{\r\nname\t" + std::string(1000, 'n') + "\r\nmodel\t" + std::string(11, 'm') + "\r\n}\r\n", "model",
         std::nullopt},
    };
    for (const auto& row : rows) {
        const Roster r = readRoster(row.text);
        ASSERT_TRUE(r.loaded) << row.label;
        // Text without an opening brace loads but has no entries, so the first one may be taken
        // only after this check. Both that case and a dropped pair end as no value.
        const auto value = r.entries.empty() ? std::nullopt : r.entries[0].value(row.key);
        EXPECT_EQ(value, row.value) << row.label;
    }

    const std::string small = crlf({"{", "name\tKyle", "}"});
    // The blanks after the entry count towards the size: kRosterLimit - 1 bytes load, kRosterLimit
    // bytes do not.
    EXPECT_TRUE(readRoster(small + std::string(kRosterLimit - 1 - small.size(), ' ')).loaded);
    EXPECT_FALSE(readRoster(small + std::string(kRosterLimit - small.size(), ' ')).loaded);

    // Only one leading slash or backslash goes. A second one stays, and so do separators inside
    // the path, in whichever form they were written.
    EXPECT_EQ(personalityPath("/botfiles/a.jkb"), "botfiles/a.jkb");
    EXPECT_EQ(personalityPath("\\botfiles\\a.jkb"), "botfiles\\a.jkb");
    EXPECT_EQ(personalityPath("//botfiles/a.jkb"), "/botfiles/a.jkb");
    EXPECT_EQ(personalityPath("botfiles/a.jkb"), "botfiles/a.jkb");
}

} // namespace
} // namespace vantrel::game
