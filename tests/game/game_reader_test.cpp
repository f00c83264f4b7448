// The game's reading rules on hand-made texts; every expectation is typed from the facts about the
// game's format, none comes from Vantrel's writers.

#include "game_reader.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace vantrel::game {
namespace {

using Lines = std::vector<std::string>;

} // namespace

void PrintTo(const Attachment& a, std::ostream* os) {
    *os << '{' << a.name << ", " << a.level << ", " << a.levelText << '}';
}

namespace {

std::string crlf(std::initializer_list<std::string_view> lines) {
    std::string s;
    for (auto l : lines)
        (s += l) += "\r\n";
    return s;
}

// A hand-made personality file: a GeneralBotInfo block with the given key lines, then `rest`.
std::string handMade(std::initializer_list<std::string_view> generalLines, std::string_view rest = {}) {
    std::string s = crlf({"// hand made", "GeneralBotInfo", "{"});
    for (auto l : generalLines)
        ((s += '\t') += l) += "\r\n";
    return s + "}\r\n" + std::string(rest);
}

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

TEST(Numbers, ConvertLikeTheGame) {
    EXPECT_EQ(asInt("700\r"), 700);
    EXPECT_EQ(asInt(" 12x"), 12);
    EXPECT_EQ(asInt("abc"), 0);
    EXPECT_EQ(asInt(""), 0);
    EXPECT_FLOAT_EQ(asFloat("0.010\r"), 0.01f);
    EXPECT_FLOAT_EQ(asFloat("fast"), 0.0f);
}

// The game's atof: skipped bytes as its atoi, one sign, digits, one point and digits; nothing else.
TEST(Numbers, AsTheGamesAtof) {
    const struct {
        std::string text;
        float value;
    } rows[] = {
        {"0.5", 0.5f},    {"0,5", 0.0f}, // no comma
        {"1e3", 1.0f},                   // no exponent
        {"0x10", 0.0f},                  // no hex
        {".5", 0.5f},     {"-.25", -0.25f}, {"5.", 5.0f},    {" \t300", 300.0f},
        {"\xDF 3", 3.0f}, // a byte from 0x80 up is below a blank as a signed char
        {"+2.5x", 2.5f},  {"- 1", 0.0f},    {"1.2.3", 1.2f}, {"", 0.0f},
    };
    for (const auto& row : rows)
        EXPECT_FLOAT_EQ(asFloat(row.text), row.value) << row.text;
    // Summed in single precision: 16777217 is no float.
    EXPECT_EQ(asFloat("16777217"), 16777216.0f);
}

// Whether a box shows the number the game reads from it, at and past each boundary.
TEST(Numbers, TextShowsTheNumberTheGameReads) {
    using F = NumberFault;
    constexpr auto W = NumberKind::Whole;
    constexpr auto R = NumberKind::Fraction;
    const struct {
        std::string text;
        NumberKind kind;
        NumberFault fault;
        double value;
        std::size_t at;
    } rows[] = {
        {"700", W, F::None, 700, 0},
        {" 700 ", W, F::None, 700, 0},
        {"\t-12\xA0", W, F::None, -12, 0}, // TAB and a no-break space are blanks around it
        {"+5", W, F::None, 5, 0},
        {"007", W, F::None, 7, 0},
        {"0.5", R, F::None, 0.5, 0},
        {".5", R, F::None, 0.5, 0},
        {"5.", R, F::None, 5, 0},
        {"300", R, F::None, 300, 0},
        {"0.01", R, F::None, 0.0100000007f, 0},
        {"", W, F::Empty, 0, 0},
        {"   ", R, F::Empty, 0, 3},
        {"abc", W, F::NoNumber, 0, 0},
        {"7OO", W, F::Trailing, 7, 1},
        {"700ms", W, F::Trailing, 700, 3},
        {"- 1", W, F::NoNumber, 0, 0},
        {".", R, F::NoNumber, 0, 0},
        {"\xDF 3", W, F::Skipped, 3, 0},
        {" \x01"
         "3",
         W, F::Skipped, 3, 1},
        {"0,5", R, F::Comma, 0, 1},
        {"0,", R, F::Trailing, 0, 1},
        {"0.5", W, F::WholeOnly, 0, 1},
        {"1,5", W, F::WholeOnly, 1, 1},
        {"1e3", R, F::Exponent, 1, 1},
        {"1E-3", W, F::Exponent, 1, 1},
        {"1ex", R, F::Trailing, 1, 1},
        {"2147483647", W, F::None, 2147483647, 0},
        {"-2147483648", W, F::None, -2147483648.0, 0},
        {"2147483648", W, F::Range, -2147483648.0, 0}, // wraps at 32 bits
        {"16777217", R, F::None, 16777216, 0},         // within the float's own rounding
        {std::string(39, '9'), R, F::Range, 0, 0},     // past the float's range
        {"0." + std::string(45, '0') + "1", R, F::Range, 0, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        const NumberReading r = readNumber(row.text, row.kind);
        EXPECT_EQ(r.fault, row.fault);
        if (row.fault != F::Range || row.kind == W) {
            EXPECT_DOUBLE_EQ(r.value, row.value);
        }
        if (row.fault != F::None) {
            EXPECT_EQ(r.at, row.at);
        }
    }
    EXPECT_EQ(numberText(0, NumberKind::Fraction), "0");
    EXPECT_EQ(numberText(asFloat("0.5"), NumberKind::Fraction), "0.5");
    EXPECT_EQ(numberText(-12, NumberKind::Whole), "-12");
    EXPECT_EQ(numberKindOf("turnspeed"), NumberKind::Fraction);
    EXPECT_EQ(numberKindOf("reflex"), NumberKind::Whole);
}

// The in-game name the game makes of a roster name.
TEST(Names, CleanedAsTheGameDoes) {
    const struct {
        std::string name, cleaned;
    } rows[] = {
        {"Kyle", "Kyle"},
        {"  Kyle", "Kyle"},
        {"Kyle  ", "Kyle  "},
        {"^1Kyle", "^1Kyle"},
        {"^1 Kyle", "^1 Kyle"}, // a colour code first: the blank is no longer leading
        {"^0Kyle", "Kyle"},
        {"^8Ky^7le", "Ky^7le"},
        {"Ky^@le", "Kyle"}, // "@": (0x40 - '0') & 7 is 0, black
        {"Ky^(le", "Kyle"},
        {"Ky^ le", "Kyle"},
        {"Ky^^le", "Ky^^le"},
        {"Kyle^", "Kyle"},
        {"Dark   Jedi", "Dark   Jedi"},
        {"Dark    Jedi", "Dark   Jedi"},
        {"Dark      Jedi", "Dark   Jedi"},
        {"^1", "Padawan"},
        {"^1^2", "Padawan"},
        {" ", "Padawan"},
        {"", "Padawan"},
        {"^0", "Padawan"},
        {"100%", "100%"},
        {std::string(35, 'K'), std::string(35, 'K')},
        {std::string(36, 'K'), std::string(35, 'K')},
        // A colour code counts, and goes whole or not at all.
        {std::string(33, 'K') + "^1x", std::string(33, 'K') + "^1"},
        {std::string(34, 'K') + "^1x", std::string(34, 'K')},
    };
    for (const auto& row : rows)
        EXPECT_EQ(cleanedName(row.name), row.cleaned) << row.name;
    EXPECT_TRUE(isBlackColour('0'));
    EXPECT_TRUE(isBlackColour('8'));
    EXPECT_FALSE(isBlackColour('7'));
    EXPECT_FALSE(isBlackColour('\xDF')); // -33 - 48 = -81: index 7
}

// What the network hands the clients: "%" and every byte from 0x80 up as ".".
TEST(Names, SentOverTheNetwork) {
    EXPECT_EQ(sentString("Kyle"), "Kyle");
    EXPECT_EQ(sentString("Caf\xE9"), "Caf.");
    EXPECT_EQ(sentString("Ky%le"), "Ky.le");
    EXPECT_EQ(sentString("100%"), "100.");
    EXPECT_EQ(sentString("a\x7F\x80"), "a\x7F.");
    EXPECT_EQ(firstDotted("Ky%le"), 2u);
    EXPECT_EQ(firstDotted("Ky\x7Fle"), std::string_view::npos);
    // name^7, one byte, ": ^2" and the line in 149 bytes: 142 of name and line.
    EXPECT_EQ(kScreenLineMax, 142u);
}

TEST(Personality, SizeLimitNulAndMissingGeneralBlock) {
    const std::string file = handMade({"reflex\t5"}, crlf({"BotWeaponWeights", "{", "\tWP_SABER\t3", "}"}));
    const Personality whole = readPersonality(file);
    EXPECT_TRUE(whole.weaponsFound);
    EXPECT_EQ(whole.weaponWeight("WP_SABER"), 3);

    std::string padded = file + std::string(kPersonalityLimit - 1 - file.size(), ' ');
    EXPECT_TRUE(readPersonality(padded).loaded);
    padded += ' ';
    EXPECT_FALSE(readPersonality(padded).loaded);

    std::string cut = file;
    cut.insert(cut.find("BotWeaponWeights"), 1, '\0');
    EXPECT_FALSE(readPersonality(cut).weaponsFound);

    const std::string noGeneral = crlf({"//", "BotWeaponWeights", "{", "\tWP_SABER\t3", "}"});
    const Personality p = readPersonality(noGeneral);
    EXPECT_TRUE(p.loaded);
    EXPECT_FALSE(p.generalFound);
    EXPECT_FALSE(p.weaponsFound);
}

TEST(Personality, AttachmentEntries) {
    const struct {
        const char* label;
        std::string body;
        std::vector<Attachment> read;
    } rows[] = {
        {"writer's list", "Kyle\t2\r\nJan\t1\r\n\r\n", {{"Kyle", 2, "2"}, {"Jan", 1, "1"}}},
        {"blank inside the name", "Ky le\t2\r\n", {{"Ky le", 2, "2"}}},
        {"level as the C library reads it", "Kyle\t2x\r\nJan\tx\r\n", {{"Kyle", 2, "2x"}, {"Jan", 0, "x"}}},
        {"at most four",
         "a\t1\r\nb\t1\r\nc\t1\r\nd\t1\r\ne\t1\r\n",
         {{"a", 1, "1"}, {"b", 1, "1"}, {"c", 1, "1"}, {"d", 1, "1"}}},
        // An entry with an empty name loses its place: the level is read as a name.
        // The last level is read past the block's end: its "}".
        {"empty name", "\t2\r\nJan\t1\r\n", {{"2", 0, "Jan"}, {"1", 0, "}"}}},
        // A missing level reads on past the block into the text after it.
        {"empty level", "Jan\t\r\n", {{"Jan", 0, "}"}}},
        {"blank level", "Kyle\t2\r\nJan\t \r\n", {{"Kyle", 2, "2"}, {"Jan", 0, "}"}}},
        {"empty", "\r\n", {}},
        // Blanks and "{" before a word are skipped; "{", TAB, CR and LF end one.
        {"leading blanks skipped", "  Jan\t 3\r\n", {{"Jan", 3, "3"}}},
        // An unclosed "{" also carries the block on to the end of the text.
        {"brace ends the name", "Ja{n\t1\r\n", {{"Ja", 0, "n"}, {"1", 0, "}"}}},
    };
    for (const auto& row : rows) {
        const Personality p = readPersonality(
            handMade({"chatability\t0"}, "EmotionalAttachments\r\n{\r\n" + row.body + "}\r\n"));
        EXPECT_TRUE(p.attachmentsFound) << row.label;
        EXPECT_EQ(p.attachments, row.read) << row.label;
    }
}

TEST(Personality, MissingLevelReadsTheNextBlocks) {
    const Personality p = readPersonality(
        handMade({"chatability\t0"},
                 "EmotionalAttachments\r\n{\r\nJan\t\r\n}\r\n\r\nBEGIN_CHAT_GROUPS\r\n\r\nDied\r\n"));
    EXPECT_EQ(p.attachments, (std::vector<Attachment>{{"Jan", 0, "}"}, {"BEGIN_CHAT_GROUPS", 0, "Died"}}));
}

TEST(Numbers, AsTheGamesAtoi) {
    const struct {
        std::string text;
        int value;
    } rows[] = {
        {"700", 700},
        {"  42x", 42},
        {"\t-12", -12},
        {"+5", 5},
        {"", 0},
        {"fast", 0},
        {"\xA0"
         "1",
         1}, // a no-break space is a byte below a blank as a signed char
        {"\xE9\x01"
         "7",
         7},
        {"- 1", 0},
        {std::string("\0"
                     "5",
                     2),
         0},
        {"2147483647", 2147483647},
        {"2147483648", -2147483647 - 1}, // wraps at 32 bits
        {"4294967297", 1},
        {"-4294967295", 1},
    };
    for (const auto& row : rows)
        EXPECT_EQ(asInt(row.text), row.value) << row.text;
}

TEST(Chat, SayTokenizer) {
    const struct {
        std::string line, said;
    } rows[] = {
        {"Lucky shot.", "Lucky shot."},
        {"  Lucky   shot.  ", "Lucky shot."},
        {"Visit http://jk2files.com", "Visit http:"},
        {"// all of it", ""},
        {"a/b", "a/b"},
        {"a /* b */ c", "a c"},
        {"a/*b*/c", "a c"},
        {"a /* never closed", "a"},
        {"say \"hi there\" now", "say hi there now"},
        {"\"// kept\"", "// kept"},
        {"\"open", "open"},
        {"a\"b\"c", "a b c"},
        {"Caf\xE9 au lait", "Caf au lait"},
        {"\xA1Hasta ma\xF1"
         "ana!",
         "Hasta ma ana!"},
        {"Wait\x85 what?", "Wait what?"},
        {"That\x92s gotta hurt", "That s gotta hurt"},
        {"Only 5\x80 a shot", "Only 5 a shot"},
        {"a\x01"
         "b\x1F"
         "c",
         "a b c"},
        {"a\x7F"
         "b",
         "a\x7F"
         "b"},
        {"%s! NO!", "%s! NO!"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(saidAs(row.line), row.said) << row.line;
    EXPECT_EQ(collapsedBlanks("  Lucky   shot.  "), "Lucky shot.");
    EXPECT_EQ(collapsedBlanks("   "), "");
}

TEST(Chat, LinePickingSkipsAnEmptyLineInside) {
    using Picked = std::vector<std::optional<std::string>>;
    const struct {
        const char* label;
        Lines lines;
        Picked picked;
    } rows[] = {
        {"plain", {"a", "b", "c"}, {"a", "b", "c"}},
        {"one line", {"a"}, {"a"}},
        {"empty first line", {"", "a", "b"}, {"", "a", "b"}},
        {"empty last line", {"a", "b", ""}, {"a", "b", ""}},
        // The last line is never said: its pick ends at the lines' end byte.
        {"empty line inside", {"a", "", "b"}, {"a", "", ""}},
        // Empty lines at the end: the picks that run past the lines copy what is left of the written
        // text, an end byte or a CR, and say nothing, as typed.
        {"two empty lines at the end", {"a", "", ""}, {"a", "", ""}},
        {"three empty lines at the end", {"a", "", "", ""}, {"a", "", "", "\r"}},
        {"two empty lines at the start", {"", "", "a"}, {"", "", ""}},
        // After an empty line the search is one line behind: "c" is said for the third pick.
        {"empty line, then two", {"a", "", "b", "c"}, {"a", "", "c", ""}},
        {"no lines", {}, {}},
    };
    for (const auto& row : rows)
        EXPECT_EQ(pickedLines(row.lines), row.picked) << row.label;
}

TEST(Chat, MarkersPerGroup) {
    const struct {
        std::string_view group;
        bool s, a;
    } groups[] = {
        {"Died", true, false},
        {"Killed", true, false},
        {"BelovedKilled", true, true},
        {"Hatred", true, false},
        {"KilledHatedOne", true, false},
        {"KilledOnPurposeByLove", true, false},
        {"GeneralGreetings", false, false},
        {"ResponseGreetings", true, false},
        {"OrderAccepted", true, false},
    };
    for (const auto& g : groups) {
        EXPECT_EQ(markersOf(g.group).s, g.s) << g.group;
        EXPECT_EQ(markersOf(g.group).a, g.a) << g.group;
    }
    const struct {
        std::string_view line, group;
        std::optional<std::size_t> stray;
        std::size_t longest;
    } rows[] = {
        // A "%" the group does not fill eats the byte after it and leaves one stale byte.
        {"%s! NO!", "Died", std::nullopt, 40},
        {"%s! You'll pay, %a!", "BelovedKilled", std::nullopt, 35 + 14 + 35 + 1},
        {"%a!", "Died", 0, 2},
        {"Hi %s", "GeneralGreetings", 3, 4},
        {"50% luck", "Killed", 2, 7},
        {"100%% sure", "Killed", 3, 9},
        {"%%s", "Killed", 0, 2}, // the second "%" reaches the players as "."
        {"%%a", "BelovedKilled", 0, 2},
        {"I gave 100%", "Killed", 10, 11},
        {"%s %s %s %s", "Killed", std::nullopt, 4 * 35 + 3},
        {"%S", "Killed", 0, 1},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(strayPercent(row.line, row.group), row.stray) << row.line;
        EXPECT_EQ(longestFilled(row.line, row.group), row.longest) << row.line;
    }
    // The buffer boundary: 127 bytes fit with the end byte, counting each name at 35.
    EXPECT_EQ(longestFilled("%s" + std::string(92, 'x'), "Killed"), kChatBuffer - 1);
    EXPECT_EQ(longestFilled("%s" + std::string(93, 'x'), "Killed"), kChatBuffer);
    EXPECT_EQ(longestFilled(std::string(127, 'x'), "Killed"), kChatBuffer - 1);
}

TEST(Roster, PathsTheGameOpens) {
    EXPECT_EQ(archivePath("/botfiles/Kyle.jkb"), "botfiles/kyle.jkb");
    EXPECT_EQ(archivePath("\\BotFiles\\Kyle.JKB"), "botfiles/kyle.jkb");
    EXPECT_EQ(archivePath("//botfiles/Kyle.jkb"), "/botfiles/kyle.jkb");
    EXPECT_EQ(refusedPathPiece("scripts/Kyle..bot"), "..");
    EXPECT_EQ(refusedPathPiece("a::b"), "::");
    EXPECT_EQ(refusedPathPiece("MyQ3KeY"), "Q3KeY");
    EXPECT_EQ(refusedPathPiece("q3ke y"), std::nullopt);
    EXPECT_EQ(refusedPathPiece("Ky.le: a"), std::nullopt);
}

TEST(Roster, UserinfoAsTheGameBuildsIt) {
    RosterEntry e;
    e.info = {{"name", "Kyle"}, {"model", "Kyle"}, {"color1", "0"}, {"personality", "/botfiles/Kyle.jkb"}};
    // \name\Kyle\rate\25000\snaps\20\handicap\50\model\Kyle\team_model\Kyle\sex\male\color1\0
    // \color2\5\personality\/botfiles/Kyle.jkb\skill\ 4.00\team\blue
    EXPECT_EQ(userinfoLength(e, "blue"), 149u);
    // The console's longest team.
    EXPECT_EQ(userinfoLength(e), 149u - 4 + 9);
    e.info = {{"name", "Kyle"}};
    EXPECT_EQ(userinfoLength(e, "blue"), 149u - 4 - 4 - 1 - 18 + 13 + 13 + 1 + 20);
}

TEST(Personality, ChatLinesAndWhenChatIsRead) {
    const std::string chat = "BEGIN_CHAT_GROUPS\r\n\r\nDied\r\n{\r\na\tb\r\nc\r\r\n" + std::string(128, 'x') +
                             "\r\n" + std::string(129, 'y') +
                             "\r\n}\r\n\r\nKilled\r\n\r\n{\r\nhidden\r\n}\r\n";
    const Personality on = readPersonality(handMade({"chatability\t1"}, chat));
    ASSERT_TRUE(on.chatRead);
    const Lines died = {"ab", "c", std::string(128, 'x'), std::string(129, 'y')};
    EXPECT_EQ(on.chat.at("Died"), died);
    EXPECT_TRUE(isSaid(died[2]));
    EXPECT_FALSE(isSaid(died[3]));
    EXPECT_EQ(on.chat.count("Killed"), 0u);

    EXPECT_FALSE(readPersonality(handMade({"chatability\t0"}, chat)).chatRead);
    EXPECT_FALSE(readPersonality(handMade({"chatability\tyes"}, chat)).chatRead);
    EXPECT_FALSE(readPersonality(handMade({"chatability\t1"})).chatRead);

    // The chat section, from its marker to the end of the file, must stay below the limit.
    const std::string head = handMade({"chatability\t1"});
    const std::string section = "BEGIN_CHAT_GROUPS\r\nDied\r\n{\r\nhi\r\n}\r\n";
    const std::string fits = section + std::string(kChatLimit - 1 - section.size(), ' ');
    EXPECT_TRUE(readPersonality(head + fits).chatRead);
    EXPECT_FALSE(readPersonality(head + fits + " ").chatRead);
}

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
        const auto value = r.entries.empty() ? std::nullopt : r.entries[0].value(row.key);
        EXPECT_EQ(value, row.value) << row.label;
    }

    const std::string small = crlf({"{", "name\tKyle", "}"});
    EXPECT_TRUE(readRoster(small + std::string(kRosterLimit - 1 - small.size(), ' ')).loaded);
    EXPECT_FALSE(readRoster(small + std::string(kRosterLimit - small.size(), ' ')).loaded);

    EXPECT_EQ(personalityPath("/botfiles/a.jkb"), "botfiles/a.jkb");
    EXPECT_EQ(personalityPath("\\botfiles\\a.jkb"), "botfiles\\a.jkb");
    EXPECT_EQ(personalityPath("//botfiles/a.jkb"), "/botfiles/a.jkb");
    EXPECT_EQ(personalityPath("botfiles/a.jkb"), "botfiles/a.jkb");
}

// Where the game finds a block, what it keeps of it, and where the chat section starts.
TEST(Personality, BlocksAsFoundAndTheChatSection) {
    const struct {
        const char* label;
        std::string text;
        std::optional<std::size_t> at;
    } names[] = {
        {"after an LF, brace two bytes on", "x\r\nG\r\n{}", 3},
        {"first counted occurrence wins", "\nG\r\n{a}\r\nG\r\n{b}", 1},
        {"inside a longer word", "\nxG\r\n{a}", std::nullopt},
        {"the name ends the text", "\nG", std::nullopt},
        {"brace three bytes on", "\nG\r\n\n{", std::nullopt},
    };
    for (const auto& row : names)
        EXPECT_EQ(findBlockName(row.text, "G"), row.at) << row.label;

    // A "}" in a value ends the block there; an unclosed "{" carries it on over the next blocks.
    const std::string rest = crlf({"BotWeaponWeights", "{", "\tWP_SABER\t3", "}"});
    EXPECT_EQ(readPersonality(handMade({"reflex\t7 }", "camper\t1"}, rest)).generalBlock, "\r\n\treflex\t7 ");
    const Personality open = readPersonality(handMade({"reflex\t{7", "camper\t1"}, rest));
    EXPECT_EQ(open.generalBlock, "\r\n\treflex\t{7\r\n\tcamper\t1\r\n}\r\n" + rest);
    EXPECT_EQ(open.general.at("camper"), "1\r");
    EXPECT_EQ(open.weaponsBlock, "\r\n\tWP_SABER\t3\r\n");

    // The chat section runs from the first BEGIN_CHAT_GROUPS, even one inside a comment, to the end.
    const std::string chat = "BEGIN_CHAT_GROUPS\r\nDied\r\n{\r\nhi\r\n}\r\n";
    const Personality early =
        readPersonality("// BEGIN_CHAT_GROUPS\r\n" + handMade({"chatability\t1"}, chat));
    EXPECT_EQ(early.chatSection, std::string("BEGIN_CHAT_GROUPS\r\n").size() +
                                     handMade({"chatability\t1"}).size() + chat.size());
    EXPECT_TRUE(early.chatRead);
    EXPECT_EQ(readPersonality(handMade({"chatability\t0"}, chat)).chatSection, chat.size());
    EXPECT_EQ(readPersonality(handMade({"chatability\t1"})).chatSection, 0u);
}

// Each limit of the roster at its boundary and one byte past it.
TEST(Roster, WordsAndEntriesAtTheirLimits) {
    const auto model = [](const std::string& text) {
        const Roster r = readRoster(text);
        return r.entries.empty() ? std::nullopt : r.entries[0].value("model");
    };
    // One word holds 1023 bytes; the rest of a longer one is lost, quoted or not.
    for (const std::string& word :
         {std::string(1023, 'm'), std::string(1024, 'm'), "\"" + std::string(1100, 'q') + "\""}) {
        const std::string text = word + " next";
        Tokens t(text);
        EXPECT_EQ(t.next()->size(), 1023u);
        EXPECT_EQ(t.next(), "next");
    }
    // "\model\" + 1016 bytes is 1023 bytes: with its NUL the whole entry's 1024; one more and the pair goes.
    EXPECT_EQ(model("{\r\nmodel\t" + std::string(1016, 'm') + "\r\n}\r\n"), std::string(1016, 'm'));
    const Roster r = readRoster("{\r\nmodel\t" + std::string(1017, 'm') + "\r\n}\r\n");
    ASSERT_EQ(r.entries.size(), 1u);
    EXPECT_EQ(r.entries[0].value("model"), std::nullopt);
    EXPECT_TRUE(r.entries[0].closed);

    const struct {
        const char* label;
        std::string text;
        std::optional<std::string> model;
        bool closed;
    } rows[] = {
        {"block comment before the value", "{\r\nmodel\t/* x */ Kyle\r\n}\r\n", "Kyle", true},
        {"unquoted block comment swallows the rest", "{\r\nmodel\t/*Kyle\r\n}\r\n", "<NULL>", false},
        {"byte 0x80 ends an unquoted word", "{\r\nmodel\tKy\x80le\r\n}\r\n", "Ky", true},
        {"byte 0x7F does not", "{\r\nmodel\tKy\x7Fle\r\n}\r\n", "Ky\x7Fle", true},
        {"NUL ends the text", std::string("{\r\nmodel\tKy\0le\r\n}\r\n", 19), "Ky", false},
        {"backslash in a quoted value", "{\r\nmodel\t\"a\\b\"\r\n}\r\n", std::nullopt, true},
        {"semicolon drops only its pair", "{\r\nmodel\tKyle\r\nname\ta;b\r\n}\r\n", "Kyle", true},
    };
    for (const auto& row : rows) {
        const Roster e = readRoster(row.text);
        ASSERT_EQ(e.entries.size(), 1u) << row.label;
        EXPECT_EQ(e.entries[0].value("model"), row.model) << row.label;
        EXPECT_EQ(e.entries[0].closed, row.closed) << row.label;
    }
}

// Chat lines: CR and TAB dropped, an LF ends each line, a line over 128 bytes is never said.
TEST(Personality, ChatLineLimitAfterDroppedBytes) {
    const std::string line128 = std::string(64, 'a') + "\t\r" + std::string(64, 'b');
    const std::string chat =
        "BEGIN_CHAT_GROUPS\r\nDied\r\n{\r\n" + line128 + "\r\n" + line128 + "c\r\nx\ny\r\n}\r\n";
    const Personality p = readPersonality(handMade({"chatability\t1"}, chat));
    const Lines& died = p.chat.at("Died");
    ASSERT_EQ(died.size(), 4u);
    EXPECT_EQ(died[0].size(), 128u);
    EXPECT_TRUE(isSaid(died[0]));
    EXPECT_EQ(died[1].size(), 129u);
    EXPECT_FALSE(isSaid(died[1]));
    EXPECT_EQ(died[2], "x");
    EXPECT_EQ(died[3], "y");
}

} // namespace
} // namespace vantrel::game
