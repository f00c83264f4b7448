// Create refuses a bot the game would not read as typed. Each rule through the real command at its
// boundary: exactly at the limit the bot is created and the game reads the value back as typed; one
// byte more is refused with one critical message, nothing is written and the earlier bot stays as it
// was. Limits and messages are typed here from the facts about the game's format.

#include "create_test_support.h"

#include "game_reader.h"
#include "personality_file.h"

#include <functional>

namespace vantrel::test {
namespace {

using Edit = std::function<void(BotDefinition&)>;
using ReadBack = std::function<void(const game::Personality&, const game::Roster&)>;

// The parentheses select the constructor that takes a count and a character. The default letter
// cannot be read as a number, brace, marker or comment, so a run of it reaches a length limit
// without breaking a rule about content.
std::string runOf(std::size_t n, char c = 'x') {
    return std::string(n, c);
}

// Lines of at most 100 bytes, `size` bytes in all with their CR LF.
std::string chatOfSize(std::size_t size) {
    std::string s;
    // Each round adds 100 letters and a CR LF, so it takes 102 off what is left. For a size of 250
    // two rounds leave 46, and the text becomes two lines of 100 and a last one of 46: 102 + 102 +
    // 46 = 250. Splitting the text keeps its lines below the 128-byte line limit, which would
    // otherwise be the rule that refuses the bot.
    while (size > 102) {
        s += runOf(100, 'y') + "\r\n";
        size -= 102;
    }
    // The remainder gets no line end, since its two bytes would push the text past the requested
    // size. A size of 0 gives an empty text.
    return s + runOf(size, 'y');
}

// Line ends alone make a list large without adding an entry to it: 32763 of them are 65526 bytes.
std::string crlfs(std::size_t n) {
    std::string s;
    for (std::size_t i = 0; i < n; ++i)
        s += "\r\n";
    return s;
}

// Sizes of the files for a bot, to pad a value to a limit.
std::size_t personalitySize(BotDefinition d) {
    // Measures with the program's own writer, so the padding below follows the real layout of the
    // file instead of a copied number.
    return writePersonalityFile(d, kContact).size();
}
// Takes the section's length from the test's reader of the game's format, which finds where the
// chat starts in the text as written. A start mark in an earlier field therefore counts as well,
// which matters for the order of edits in one row below.
std::size_t chatSection(BotDefinition d) {
    return game::readPersonality(writePersonalityFile(d, kContact)).chatSection;
}

// The last chat group padded so that the chat section is `size` bytes.
Edit chatSectionOf(std::size_t size, std::string chatability = "1") {
    // The size and the chat ability are captured by value, because the returned edit runs long
    // after this function has ended.
    return [=](BotDefinition& d) {
        d.general[6] = chatability;
        // The group has to be empty before the section is measured, so that the difference is
        // exactly the length of the padding. At 8192 bytes the padding is 7641, which is the
        // number the refusal quotes, and the other 551 bytes are the rest of Kyle's chat section.
        // A change to the default chat lines moves that number. The wanted size must not be below
        // the rest, or the unsigned subtraction would wrap round to a huge length.
        d.other.chat[8].clear();
        d.other.chat[8] = chatOfSize(size - chatSection(d));
    };
}

// The comment padded so that the personality file is `size` bytes.
Edit personalityOf(std::size_t size) {
    return [=](BotDefinition& d) {
        // The file is measured with a comment of one letter, and the + 1 puts that letter back
        // into the count. For 131072 bytes the file with "c" takes 1202, so the comment becomes
        // 131072 - 1202 + 1 = 129871 letters, the number in the refusal. As with the chat, the
        // wanted size must be at least what was measured.
        d.other.comment = "c";
        d.other.comment = runOf(size - personalitySize(d) + 1, 'c');
    };
}

// One case: an edit to Kyle's default bot and what Create must make of it. The refusal text also
// chooses the branch of the test. An empty one expects a created bot and may look into its files,
// any other expects a refusal and leaves readBack unused.
struct Row {
    const char* label;
    Edit edit;
    // Empty: created. A whole message (ending "create the bot again.") or the start of one.
    std::string refusal;
    // Empty by default, for rows where being created is the whole expectation. The test asks
    // whether it is set before calling it, because calling an empty std::function throws.
    ReadBack readBack = {};
};

// One byte past the longest chat line accepted, shared by the rows that add something after it or
// put a line before it.
const std::string kLine128 = runOf(128);
// What three lines of the message box hold, in characters.
constexpr std::size_t kMessageBudget = 180;

// Windows file names cannot end in a dot: there that rule refuses such a name first.
std::string onWindowsRefused(const std::string& elsewhere) {
    // The Windows text is only the start of a message, so there the row is compared by its
    // beginning. Elsewhere the text handed in is compared whole if it carries the usual ending.
    return kOnWindows ? "The bot name cannot be a file name on Windows: " : elsewhere;
}

// Builds the cases in the order in which the fields and rules are discussed, mostly in pairs: the
// last value accepted and the first one refused. A row states a single edit, since the test hands
// every edit a fresh Kyle. To add a rule, add both sides of its limit, and make sure that no
// earlier rule refuses the value first.
std::vector<Row> rows() {
    // Appending this ending does more than finish the sentence: it makes the test compare the
    // whole message. A row without it pins only the beginning.
    const std::string again = " and create the bot again.";
    // The ending for attachments, where the advice differs. It too closes with the words that ask
    // for a whole comparison.
    const std::string clear = " Clear the list, add them again and create the bot again.";
    // Returns an edit that replaces the complete text of one group. The rows show which index is
    // which box: 0 is "Say when you die...", 1 "Say when you killed...", 2 "Beloved killed", 3
    // "Hatred...", 6 "General greetings..." and 8 "Order accepted...". The text is captured by
    // value, since the edit outlives this call.
    const auto chat = [](std::size_t group, std::string text) {
        return [=](BotDefinition& d) { d.other.chat[group] = text; };
    };
    // Sets the raw list, one entry to a line with a TAB between name and level. Going round the
    // window's own way of adding entries lets the rows hold lists with a missing name, a missing
    // level or a stray TAB.
    const auto list = [](std::string text) {
        return [=](BotDefinition& d) { d.other.attachmentList = text; };
    };
    // Replaces the whole definition instead of only the name, so that the bot path is derived from
    // the new name. With Kyle's path left in place, the rule that the path must name the
    // personality file would refuse names that are meant to be accepted.
    const auto named = [](std::string name) {
        return [=](BotDefinition& d) { d = BotDefinition::defaults(name); };
    };
    // Leaves the name as Kyle, so the path is what the rows compare against /botfiles/Kyle.jkb.
    const auto path = [](std::string p) { return [=](BotDefinition& d) { d.other.botPath = p; }; };
    // The index picks the box: 0 is "Reflex", 1 "Accuracy", 2 "Turn speed", 3 the turn speed in
    // combat, 6 "Chat ability", 9 "Camper" and 10 "Saber spec". Values are text, as typed, because
    // the rules are about how that text is read as a number.
    const auto general = [](std::size_t i, std::string v) {
        return [=](BotDefinition& d) { d.general[i] = v; };
    };
    // A bot named with `n` characters whose "Hatred..." group holds `text`.
    const auto nameAndLine = [](std::size_t n, std::string text) {
        // The name and the line share 142 characters on the players' screens, so both lengths have
        // to be set together. A name of 16 leaves 126 for the line, and one of 35 leaves 107. A
        // "%s" counts as 35: with 92 letters after it the line can reach 127, which passes the
        // line's own limit but makes 143 with a name of 16.
        return [=](BotDefinition& d) {
            d = kyleDefaults();
            d.botName = runOf(n, 'K');
            // Has to follow the name, or the bot path rule would refuse the rows that expect a
            // created bot.
            d.other.botPath = "/botfiles/" + d.botName + ".jkb";
            d.other.chat[3] = text;
        };
    };
    // Checks a group's lines as read back from the written file. The group goes by its key in the
    // file, such as "Hatred", not by the caption in the window. Markers come back unfilled, so a
    // line typed with "%s" is expected with "%s". A missing group makes at() throw, which fails
    // the test.
    const auto said = [](std::string_view group, std::vector<std::string> lines) {
        return [=](const game::Personality& p, const game::Roster&) {
            EXPECT_EQ(p.chat.at(std::string(group)), lines);
        };
    };
    // Shared by the rows whose name holds two dots in a row. It carries the usual ending, so the
    // complete sentence is compared wherever this text is used directly.
    const std::string nameDots =
        "\"Bot name\" holds \"..\"; the game refuses to open any file whose path holds \"..\" or "
        "\"::\", and would never load the bot. Change the name" +
        again;
    // The numbers in the rows can be traced. A "%s" counts 35, so with 92 letters the line can be
    // 127 long and passes, and with 93 it can be 128 and fails; four of them with three blanks
    // make 4 x 35 + 3 = 143. The userinfo takes 153 bytes besides the colour, so 870 digits give
    // 1023 and 871 give 1024. A roster file of 8191 bytes has a colour of 8191 - 109 = 8082
    // digits, and 8082 + 153 is the 8235 its message names.
    return {
        // Whole personality file: refused by the game at 131072 bytes.
        {"personality file of 131071 bytes", personalityOf(131071), "",
         [](const auto& p, const auto&) { EXPECT_EQ(p.generalInt("reflex"), 700); }},
        {"personality file of 131072 bytes", personalityOf(131072),
         "The personality file would take 131072 characters; the game loads none of 131072 or more. Shorten "
         "\"About bot\" (129871 characters)" +
             again},
        // Chat section, from BEGIN_CHAT_GROUPS to the end: chat off at 8192 bytes, while chat is read.
        {"chat section of 8191 bytes", chatSectionOf(8191), "",
         [](const auto& p, const auto&) {
             // Being created is not enough here: the reader has to accept the chat as well. The
             // size is checked too, since a padding that came out short would let the row pass
             // without touching the limit.
             EXPECT_TRUE(p.chatRead);
             EXPECT_EQ(p.chatSection, 8191u);
         }},
        {"chat section of 8192 bytes", chatSectionOf(8192),
         "The chat would take 8192 characters; the game turns it off from 8192 on. Shorten \"Order "
         "accepted...\" (7641 characters) or set \"Chat ability\" to 0" +
             again},
        {"chat section of 8192 bytes, chat ability 0", chatSectionOf(8192, "0"), "",
         [](const auto& p, const auto&) { EXPECT_FALSE(p.chatRead); }},
        {"chat section of 9000 bytes, chat ability read as 0", chatSectionOf(9000, " 0"), ""},
        {"BEGIN_CHAT_GROUPS in a credit, chat still fits",
         [](BotDefinition& d) { d.other.comment = "BEGIN_CHAT_GROUPS"; }, "",
         [](const auto& p, const auto&) { EXPECT_TRUE(p.chatRead); }},
        {"BEGIN_CHAT_GROUPS in a credit starts the chat section early",
         [](BotDefinition& d) {
             // The padding is done first, while the chat still starts in its usual place, and 8000
             // bytes there are within the limit. Setting the comment first would make the measured
             // section include everything from the comment on, and the padding would shrink to
             // make up for it. In this order only the early start takes the section over 8192. The
             // message is pinned up to the words before the new size.
             chatSectionOf(8000)(d);
             d.other.comment = "BEGIN_CHAT_GROUPS";
         },
         "\"About bot\" holds \"BEGIN_CHAT_GROUPS\"; the game starts the chat there, making it "},

        // A chat line's end byte must stay in the game's 128-byte buffer; over 128 it is never said.
        {"chat line of 127 bytes", chat(3, "Hi\r\n" + runOf(127)), "", said("Hatred", {"Hi", runOf(127)})},
        {"chat line of 128 bytes", chat(3, "Hi\r\n" + kLine128),
         "\"Hatred...\" line 2 is 128 characters long; the game has room for 127 and would write past its "
         "memory. Shorten it" +
             again},
        {"chat line of 129 bytes", chat(3, "Hi\r\n" + runOf(129)),
         "\"Hatred...\" line 2 is 129 characters long; the game never says a line longer than 128 "
         "characters. "
         "Shorten it" +
             again},
        {"chat line of 141 bytes", chat(3, "Hi\r\n" + runOf(141)),
         "\"Hatred...\" line 2 is 141 characters long; the game never says a line longer than 128 "
         "characters"},
        {"chat line of 128 bytes and a TAB", chat(0, kLine128 + "\t"),
         "\"Say when you die...\" line 1 holds CHARACTER TABULATION (U+0009); the game drops it from chat "
         "lines. Replace it with a blank" +
             again},
        {"chat line with a lone LF", chat(0, "a\nb"),
         "\"Say when you die...\" line 1 holds LINE FEED (U+000A); the game breaks or joins lines there. "
         "Remove it" +
             again},
        {"129-byte chat line with chat ability 0",
         [](BotDefinition& d) {
             // With chat off the game reads no chat lines, so a line that is refused elsewhere for
             // its 129 bytes has to be accepted here.
             d.general[6] = "0";
             d.other.chat[3] = runOf(129);
         },
         ""},

        // Markers: each %s or %a the group fills counts 35 bytes; any other "%" leaves a stale byte.
        {"%s and 92 bytes in Hatred", chat(3, "%s" + runOf(92)), "", said("Hatred", {"%s" + runOf(92)})},
        {"%s and 93 bytes in Hatred", chat(3, "%s" + runOf(93)),
         "\"Hatred...\" line 1 can be 128 characters long with names of 35 filled in; the game has room for "
         "127. Shorten it" +
             again},
        {"four %s", chat(0, "%s %s %s %s"), "\"Say when you die...\" line 1 can be 143 characters long"},
        {"%s and %a in Beloved killed", chat(2, "%s, %a!"), "", said("BelovedKilled", {"%s, %a!"})},
        {"%a outside Beloved killed", chat(0, "Not %a again"),
         "\"Say when you die...\" line 1 holds \"%a\"; the game fills in only \"%s\" here and would say a "
         "stray character instead. Remove the \"%\"" +
             again},
        {"%s in General greetings", chat(6, "Hi %s"),
         "\"General greetings...\" line 1 holds \"%s\"; the game fills in no name here and would say a stray "
         "character instead. Remove the \"%\"" +
             again},
        {"%s in Say when you killed", chat(1, "Got you, %s!"), "", said("Killed", {"Got you, %s!"})},
        {"a percent before a blank", chat(1, "That was 50% luck"),
         "\"Say when you killed...\" line 1 holds \"% \""},
        {"a doubled percent", chat(1, "100%% sure"), "\"Say when you killed...\" line 1 holds \"%%\""},
        // "%%s" leaves a "%", which reaches the players as ".".
        {"a doubled percent before s", chat(0, "Ha %%s"),
         "\"Say when you die...\" line 1 holds \"%%\"; the game fills in only \"%s\" here and would say a "
         "stray character instead. Remove the \"%\"" +
             again},
        {"a doubled percent before a", chat(2, "%%a"), "\"Beloved killed\" line 1 holds \"%%\""},
        {"a percent before a double quote", chat(1, "50%\" luck"),
         "\"Say when you killed...\" line 1 holds \"%\" before a double quote; the game fills in"},
        {"a percent at the end", chat(1, "Fine.\r\nI gave 100%"),
         "\"Say when you killed...\" line 2 ends with \"%\"; the game would run on into the lines after it. "
         "Remove the \"%\"" +
             again},

        // The say command's words.
        {"a web address", chat(1, "Visit http://jk2files.com"),
         "\"Say when you killed...\" line 1 would be said as \"Visit http:\": the game ends a chat line at "
         "\"//\". Change line 1" +
             again},
        // One engine says such a character as a blank, the other shows it as ".".
        {"an accented letter", chat(0, "Lucky shot.\r\nCaf\u00e9 au lait"),
         "\"Say when you die...\" line 2 holds \"\u00e9\"; the players would see a blank or \".\" in its "
         "place. Change line 2" +
             again},
        {"an ellipsis", chat(0, "Wait\u2026 what?"),
         "\"Say when you die...\" line 1 holds \"\u2026\"; the players"},
        {"a no-break space", chat(0, "Hi\u00a0there"),
         "\"Say when you die...\" line 1 holds NO-BREAK SPACE (U+00A0); the players would see a blank or"},
        {"a control character", chat(0, "Hi\x01there"),
         "\"Say when you die...\" line 1 would be said as \"Hi there\": the game says START OF HEADING "
         "(U+0001) "
         "as a blank"},
        {"a block comment", chat(0, "a /* b */ c"),
         "\"Say when you die...\" line 1 would be said as \"a c\": the game drops \"/*\" up to \"*/\""},
        {"double quotes", chat(0, "Say \"hi\""),
         "\"Say when you die...\" line 1 would be said as \"Say hi\": the game drops double quotes"},
        {"runs of blanks and blanks at the ends", chat(0, "  Lucky   shot.  "), "",
         said("Died", {"  Lucky   shot.  "})},
        {"a single slash and a star", chat(0, "1/2 * 3"), "", said("Died", {"1/2 * 3"})},

        // Empty lines: the game's line search skips one inside a text.
        {"an empty line inside", chat(1, "Now THAT is skill!\r\n\r\nLooks like I've still got it!"),
         "\"Say when you killed...\" line 2 is empty; the game skips it when it picks a line to say and "
         "would never say the last line. Remove line 2" +
             again},
        {"an empty first line", chat(1, "\r\nGot it!"), "", said("Killed", {"", "Got it!"})},
        {"one empty line at the end", chat(1, "Got it!\r\n"), "", said("Killed", {"Got it!", ""})},
        // Picks past the lines say nothing, as typed.
        {"two empty lines at the end", chat(1, "Got it!\r\n\r\n"), "", said("Killed", {"Got it!", "", ""})},
        {"three empty lines at the end", chat(1, "Got it!\r\n\r\n\r\n"), "",
         said("Killed", {"Got it!", "", "", ""})},
        {"two empty lines at the start", chat(1, "\r\n\r\nGot it!"),
         "\"Say when you killed...\" line 2 is empty"},

        // The players' screens keep 142 characters of the bot's name and its line together.
        {"name of 16 and a line of 126", nameAndLine(16, "Hi\r\n" + runOf(126)), "",
         [](const auto& p, const auto&) { EXPECT_EQ(p.chat.at("Hatred").at(1), runOf(126)); }},
        {"name of 16 and a line of 127", nameAndLine(16, "Hi\r\n" + runOf(127)),
         "\"Hatred...\" line 2 would be cut on the players' screens: with the bot's name it takes 143 "
         "characters, and they show 142. Shorten it" +
             again},
        {"name of 16 and a line of 127 with a name filled in", nameAndLine(16, "%s" + runOf(92)),
         "\"Hatred...\" line 1 would be cut on the players' screens: with the bot's name and names filled in "
         "it can take 143 characters, and they show 142. Shorten it" +
             again},
        {"name of 35 and a line of 107", nameAndLine(35, runOf(107)), "",
         [](const auto& p, const auto&) { EXPECT_EQ(p.chat.at("Hatred").at(0), runOf(107)); }},
        {"name of 35 and a line of 108", nameAndLine(35, runOf(108)),
         "\"Hatred...\" line 1 would be cut on the players' screens"},

        // Braces in chat: only those that move where a group ends.
        {"balanced braces in a chat line", chat(0, "Ha :{ ha :}"), "",
         [](const auto& p, const auto&) {
             // The pair of braces must neither end the group nor split the line. The second check
             // looks at the group after it: had the reader lost its place, Kyle's two default
             // lines there would not both be found.
             EXPECT_EQ(p.chat.at("Died"), std::vector<std::string>{"Ha :{ ha :}"});
             EXPECT_EQ(p.chat.at("Killed").size(), 2u);
         }},
        {"closing brace in a chat line", chat(3, "Ha ha :}"),
         "\"Hatred...\" line 1 holds \"}\"; the game ends the group there and would never say the lines from "
         "here on. Remove it (or pair it with a \"{\" before it)" +
             again},
        {"opening brace in a chat line", chat(0, "Fine.\r\nOh no :{"),
         "\"Say when you die...\" line 2 holds a \"{\" that is never closed; the game would read the group "
         "on past its end. Remove it (or close it with a \"}\" after it)" +
             again},
        {"braces in a chat with chat ability 0",
         [](BotDefinition& d) {
             // The same unpaired brace is refused in an earlier row with chat on, so this row
             // shows that the brace rule depends on the chat ability and not on the text alone.
             d.general[6] = "0";
             d.other.chat[3] = "Ha ha :}";
         },
         ""},
        {"a chat line that reads as the next group's start", chat(0, "hi\r\nKilled\r\n{\r\nfake\r\n}"),
         "\"Say when you die...\" line 2 holds \"Killed\" followed by \"{\"; the game starts \"Say when you "
         "killed...\" there. Change line 2" +
             again},
        // Chat ability as the game's atoi reads it: a no-break space before the digit is skipped.
        {"chat ability after a no-break space is read",
         [](BotDefinition& d) {
             d.general[6] = "\u00a01";
             d.other.chat[1] = "Visit http://jk2files.com";
         },
         "\"Say when you killed...\" line 1 would be said as \"Visit http:\""},
        {"chat ability 0 after a no-break space",
         [](BotDefinition& d) {
             // The counterpart of the row before: a no-break space and a 0. If the check took the
             // space for text that is not a number while the game went on to the digit, the two
             // would still agree here, which is why the row with 1 is needed as well.
             d.general[6] = "\u00a00";
             d.other.chat[1] = "Visit http://jk2files.com";
         },
         "", [](const auto& p, const auto&) { EXPECT_FALSE(p.chatRead); }},

        // General parameters and weights: braces, comments, keys, line breaks, the 1024-byte buffer.
        {"closing brace in a general parameter", [](BotDefinition& d) { d.general[0] = "700 }"; },
         "\"Reflex\" holds \"}\"; the game ends the general parameters there and would lose the values from "
         "here on. Remove it (or pair it with a \"{\" before it)" +
             again},
        {"opening brace never closed in a weight", [](BotDefinition& d) { d.weapons[1] = "{18"; },
         "\"Light saber\" holds a \"{\" that is never closed; the game would read the weapon weights on past "
         "its "
         "end"},
        // Braces that the game pairs up still make no number.
        {"balanced braces in a general parameter", [](BotDefinition& d) { d.general[0] = "{7}00"; },
         "\"Reflex\" would be read by the game as 0: it finds no number at its start. Type a number" + again},
        {"comment mark in a general parameter", [](BotDefinition& d) { d.general[2] = "0.01//fast"; },
         "\"Turn speed\" holds \"//\"; the game reads the rest of its line as a comment and would cut the "
         "value "
         "there. Remove the \"//\"" +
             again},
        {"comment mark in a credit", [](BotDefinition& d) { d.other.creatorName = "a // b"; }, ""},
        // A key inside a value is more than a number: the game stops reading the number there.
        {"a later key inside a value", [](BotDefinition& d) { d.general[0] = "700 camper 0"; },
         "\"Reflex\" would be read by the game as 700: it stops reading at \"c\". Type only the number" +
             again},
        {"the force key inside a value", [](BotDefinition& d) { d.general[10] = "1 forceinfo 7-2-3"; },
         "\"Saber spec\" would be read by the game as 1: it stops reading at \"f\""},
        {"a later key that reads the same", [](BotDefinition& d) { d.general[0] = "700 camper 1"; },
         "\"Reflex\" would be read by the game as 700"},
        {"text instead of a number", [](BotDefinition& d) { d.general[0] = "fast"; },
         "\"Reflex\" would be read by the game as 0: it finds no number at its start. Type a number" + again},

        // Numbers as the game's own atoi and atof read them: the box must show the number read.
        {"turn speed with a decimal point", general(2, "0.5"), "",
         [](const auto& p, const auto&) {
             // The value is compared twice, as text and as a number. The text keeps the CR of the
             // line end, because the value runs up to the LF. The number can be compared exactly,
             // since 0.5 has an exact binary form.
             EXPECT_EQ(p.general.at("turnspeed"), "0.5\r");
             EXPECT_EQ(p.generalFloat("turnspeed"), 0.5);
         }},
        {"turn speed with a decimal comma", general(2, "0,5"),
         "\"Turn speed\" would be read by the game as 0: it takes a point, not a comma, before the decimals. "
         "Type 0.5 and create the bot again."},
        {"blanks around a number", general(3, " 0.03 "), "",
         [](const auto& p, const auto&) { EXPECT_EQ(p.general.at("turnspeed_combat"), "0.03 \r"); }},
        {"reflex with letters O", general(0, "7OO"),
         "\"Reflex\" would be read by the game as 7: it stops reading at \"O\". Type only the number" +
             again},
        {"reflex with a unit", general(0, "700ms"),
         "\"Reflex\" would be read by the game as 700: it stops reading"},
        {"reflex of blanks", general(0, "  "),
         "\"Reflex\" would be read by the game as 0: it holds no number"},
        {"camper of a half", general(9, "0.5"),
         "\"Camper\" would be read by the game as 0: it reads only whole numbers here. Type a whole number" +
             again},
        {"accuracy with an exponent", general(1, "1e3"),
         "\"Accuracy\" would be read by the game as 1: it reads no power of ten (\"e\"). Type the number "
         "written out" +
             again},
        {"a weight after a letter and a blank", [](BotDefinition& d) { d.weapons[0] = "\u00df 3"; },
         "\"Stun baton\" would be read by the game as 3: it skips \"\u00df\" before the number. Type only "
         "the "
         "number" +
             again},
        {"the largest whole number", [](BotDefinition& d) { d.weapons[1] = "2147483647"; }, "",
         [](const auto& p, const auto&) { EXPECT_EQ(p.weaponWeight("WP_SABER"), 2147483647); }},
        {"one past the largest whole number", [](BotDefinition& d) { d.weapons[1] = "2147483648"; },
         "\"Light saber\" would be read by the game as -2147483648: it holds whole numbers from"},
        {"a negative weight", [](BotDefinition& d) { d.weapons[12] = "-1"; }, "",
         [](const auto& p, const auto&) { EXPECT_EQ(p.weaponWeight("WP_DET_PACK"), -1); }},
        {"blanks before a value", [](BotDefinition& d) { d.weapons[0] = " \t1"; }, "",
         [](const auto& p, const auto&) { EXPECT_EQ(p.weapons.at("WP_STUN_BATON"), "1\r"); }},
        {"line break in a general parameter", [](BotDefinition& d) { d.general[0] = "7\r\n00"; },
         "\"Reflex\" holds a line break; it is a one-line value, and the game would read only its first "
         "line. "
         "Remove the line break" +
             again},
        // A lone CR stays in the value, and the number ends there.
        {"lone CR in a general parameter", [](BotDefinition& d) { d.general[0] = "7\r00"; },
         "\"Reflex\" would be read by the game as 7: it stops reading at CARRIAGE RETURN (U+000D). Type only "
         "the number" +
             again},
        {"lone CR in a weight", [](BotDefinition& d) { d.weapons[1] = "1\r8"; },
         "\"Light saber\" would be read by the game as 1: it stops reading at CARRIAGE RETURN (U+000D)"},
        {"line break in a credit", [](BotDefinition& d) { d.other.creatorIcq = "12\n34"; }, ""},
        {"line breaks in the comment", [](BotDefinition& d) { d.other.comment = "Fast.\r\nMean."; }, ""},
        {"a credit line that reads as a block",
         [](BotDefinition& d) { d.other.comment = "x\r\nGeneralBotInfo\r\n{\r\n\treflex\t1\r\n}"; },
         "\"About bot\" line 2 holds \"GeneralBotInfo\" followed by \"{\"; the game would take that for the "
         "bot's own general parameters. Change line 2" +
             again},
        {"a credit that starts the chat with a group of its own",
         [](BotDefinition& d) { d.other.comment = "BEGIN_CHAT_GROUPS\r\nDied\r\n{\r\nHa!\r\n}"; },
         "\"About bot\" line 2 holds \"Died\" followed by \"{\"; the game starts \"Say when you die...\" "
         "there. Change line 2" +
             again},
        {"general parameter of 1022 bytes", [](BotDefinition& d) { d.general[1] = "0." + runOf(1020, '3'); },
         "",
         [](const auto& p, const auto&) {
             // "0." and 1020 digits are 1022 bytes. The CR of the line end makes 1023 and the end
             // byte 1024, which just fills the buffer; one more digit would write past it.
             EXPECT_EQ(p.general.at("accuracy"), "0." + runOf(1020, '3') + "\r");
         }},
        {"general parameter of 1023 bytes", [](BotDefinition& d) { d.general[1] = "0." + runOf(1021, '3'); },
         "\"Accuracy\" is 1023 characters long; the game has room for 1022 and would write past its memory "
         "(a server may crash). Shorten it" +
             again},
        // Emotional attachments: the list can only be cleared and filled again.
        {"attachment without a name", list("Jan\t1\r\n\t2\r\n"),
         "\"Emotional attachment...\" line 2 has no name; the game would take its level for the name and "
         "shift the entries after it." +
             clear},
        {"attachment name of 35 bytes", list(runOf(35, 'n') + "\t2\r\n"), "",
         [](const auto& p, const auto&) {
             // Compares the name, the level as a number and the level as text in one go, and the
             // length of the list with them, so an entry too many fails as well.
             EXPECT_EQ(p.attachments, (std::vector<game::Attachment>{{runOf(35, 'n'), 2, "2"}}));
         }},
        {"attachment name of 36 bytes", list(runOf(36, 'n') + "\t2\r\n"),
         "\"Emotional attachment...\" line 1 has a name of 36 characters; the game keeps 35 of a player's "
         "name, so it never matches." +
             clear},
        {"attachment name of 64 bytes", list(runOf(64, 'n') + "\t2\r\n"),
         "\"Emotional attachment...\" line 1 has a name of 64 characters"},
        {"attachment level of 15 bytes", list("Jan\t" + runOf(14, '0') + "1\r\n"), "",
         [](const auto& p, const auto&) { EXPECT_EQ(p.attachments.at(0).levelText, runOf(14, '0') + "1"); }},
        {"attachment level of 16 bytes", list("Jan\t" + runOf(16, '1') + "\r\n"),
         "\"Emotional attachment...\" line 1 has a level of 16 characters; the game has room for 15 and "
         "would write past its memory." +
             clear},
        {"empty attachment level", list("Kyle\t2\r\nJan\t\r\n"),
         "\"Emotional attachment...\" line 2 has no level; the game would read past the list and take what "
         "follows for attachments." +
             clear},
        {"blank attachment level", list("Jan\t  \r\n"), "\"Emotional attachment...\" line 1 has no level"},
        {"attachment level of one blank and a digit", list("Jan\t 1\r\n"), "",
         [](const auto& p, const auto&) { EXPECT_EQ(p.attachments.at(0).level, 1); }},
        {"closing brace in an attachment name", list("Jan\t1\r\nKy}le\t2\r\n"),
         "\"Emotional attachment...\" line 2 holds \"}\"; the game ends the list there and would lose the "
         "rest." +
             clear},
        {"leading space in an attachment name", list(" Jan\t1\r\n"),
         "\"Emotional attachment...\" line 1 starts with a blank; the game skips blanks before an "
         "attachment's name." +
             clear},
        {"TAB in an attachment name", list("Ja\tn\t1\r\n"),
         "\"Emotional attachment...\" line 1 holds CHARACTER TABULATION (U+0009); the game ends the name or "
         "level there." +
             clear},
        {"an entry with no TAB", list("Ky\r\nle\t2\r\n"),
         "The game would read \"Emotional attachment...\" line 1 as the name \"Ky\" with the level \"le\" "
         "instead of what is typed." +
             clear},
        {"a TAB at the end of an attachment name", list("Jan\t\t2\r\n"),
         "\"Emotional attachment...\" line 1 holds CHARACTER TABULATION (U+0009)"},
        // Attachments act on the players' names as the game cleans them, the first entry of a name only.
        {"an attachment repeating a name", list("Jan\t2\r\nKyle\t1\r\nJan\t1\r\n"),
         "\"Emotional attachment...\" line 3 repeats the name of line 1; the game acts only on the first "
         "entry "
         "of a name." +
             clear},
        {"names that differ in letter case", list("Jan\t2\r\njan\t1\r\n"), "",
         [](const auto& p, const auto&) { EXPECT_EQ(p.attachments.size(), 2u); }},
        {"an attachment name with a black colour code", list("^0Jan\t2\r\n"),
         "\"Emotional attachment...\" line 1 names no player the game can have (it would name one \"Jan\"), "
         "so "
         "it never acts." +
             clear},
        {"an attachment name with four blanks", list("Dark    Jedi\t2\r\n"),
         "\"Emotional attachment...\" line 1 names no player the game can have (it would name one \"Dark   "
         "Jedi\")"},
        {"an attachment name with a colour code", list("^1Jan\t2\r\n"), "",
         [](const auto& p, const auto&) { EXPECT_EQ(p.attachments.at(0).name, "^1Jan"); }},
        {"an attachment level with a comma", list("Jan\t1,5\r\n"),
         "\"Emotional attachment...\" line 1's level would be read by the game as 1: it reads only whole "
         "numbers here." +
             clear},
        {"a negative attachment level", list("Jan\t-1\r\n"), "",
         [](const auto& p, const auto&) { EXPECT_EQ(p.attachments.at(0).level, -1); }},
        {"NUL in the model", [](BotDefinition& d) { d.other.model = std::string("Ky\0le", 5); },
         "\"Model\" holds NULL (U+0000); the game stops reading the file there. Remove it" + again},

        // Block content ("{" CR LF, the list, CR LF) below the game's 65536-byte buffer.
        {"attachments' block of 65535 bytes", list("Jan\t1" + crlfs(32763)), "",
         [](const auto& p, const auto&) {
             // The block size is checked so that the row is known to stand right at the limit. The
             // 32763 line ends must add no attachment: the single entry has to come back
             // unchanged. The refused row next to it differs only by a second digit in the level,
             // which is the one byte that goes over.
             EXPECT_EQ(p.attachmentsBlock.size(), 65535u);
             EXPECT_EQ(p.attachments, (std::vector<game::Attachment>{{"Jan", 1, "1"}}));
         }},
        {"attachments' block of 65536 bytes", list("Jan\t12" + crlfs(32763)),
         "The emotional attachments would take 65536 characters; the game has room for 65535 and would write "
         "past its memory." +
             clear},
        // The bot name: the file names the game opens, and letters it can find in an archive.
        // The file name comes first: the players' 35 characters after it.
        {"bot name of 115 bytes", named(runOf(115, 'K')), "\"Bot name\" would be seen by the players as"},
        {"bot name of 116 bytes", named(runOf(116, 'K')),
         "\"Bot name\" is 116 characters long; the game has room for 115 and would write past its memory (a "
         "server may crash). Shorten the name" +
             again},
        // The players see the name as the game cleans it: 35 characters, no black, no leading blank.
        {"bot name of 35 bytes", named(runOf(35, 'K')), "",
         [](const auto&, const auto& r) { EXPECT_EQ(r.entries.at(0).value("name"), runOf(35, 'K')); }},
        {"bot name of 36 bytes", named(runOf(36, 'K')),
         "\"Bot name\" would be seen by the players as \"" + runOf(35, 'K') +
             "\": the game keeps 35 characters of a name. Change the name" + again},
        {"a black colour code in the name", named("^0Kyle"),
         "\"Bot name\" would be seen by the players as \"Kyle\": the game removes \"^0\" (black) from names. "
         "Change the name" +
             again},
        {"a colour code in the name", named("^1Kyle"), "",
         [](const auto&, const auto& r) { EXPECT_EQ(r.entries.at(0).value("name"), "^1Kyle"); }},
        {"only colour codes", named("^1^2"),
         "\"Bot name\" would be seen by the players as \"Padawan\": it holds no character but colour codes"},
        {"a leading blank in the name", named(" Kyle"),
         "\"Bot name\" would be seen by the players as \"Kyle\": the game drops blanks at the start of a "
         "name"},
        {"three blanks in a row", named("Dark   Jedi"), ""},
        {"four blanks in a row", named("Dark    Jedi"),
         "\"Bot name\" would be seen by the players as \"Dark   Jedi\": the game keeps at most 3 blanks in a "
         "row"},
        {"a percent in the name", named("100%"),
         "\"Bot name\" would reach the other players as \"100.\": the game sends \"%\" as \".\". Change the "
         "name" +
             again},
        {"three at signs in the name", named("Ky@@@le"),
         "\"Bot name\" holds \"@@@\", which some servers show the players as \"...\""},
        {"two at signs in the name", named("Ky@@le"), ""},
        {"a colon in the name", named("A:B"),
         onWindowsRefused("\"Bot name\" holds \":\"; some versions of the game open no file whose path holds "
                          "any of < > : \" | ? *, and would never load the bot. Change the name" +
                          again)},
        {"placeholder name with its own bot path",
         [](BotDefinition& d) {
             // The explicit path does not name the file of this bot, which is a problem of its
             // own. The expected message is still the one about the name, so the name has to be
             // checked before the path.
             d = BotDefinition::defaults("Bot name...");
             d.other.botPath = "/botfiles/placeholder.jkb";
         },
         onWindowsRefused(nameDots)},
        {"placeholder name with the derived bot path", named("Bot name..."), onWindowsRefused(nameDots)},
        {"two dots inside the name", named("Dr..Evil"), nameDots},
        {"two colons in the name", named("a::b"),
         kOnWindows ? "The bot name cannot be a file name on Windows: " : "\"Bot name\" holds \"::\""},
        // One engine opens no path holding it, the other does.
        {"q3key in any case", named("MyQ3Keys"),
         "\"Bot name\" holds \"Q3Key\"; some versions of the game open no file whose path holds it"},
        {"a dot at the end", named("Kyle."),
         onWindowsRefused(
             "\"Bot name\" ends with \".\"; the game would open scripts/Kyle..bot and refuses any "
             "path holding \"..\", so it would never load the bot. Change the name" +
             again)},
        {"one dot inside", named("Ky.le"), "",
         [](const auto&, const auto& r) {
             // A single dot inside a name must not be taken for the start of an extension: the
             // path keeps "Ky.le" whole and adds ".jkb" after it.
             EXPECT_EQ(r.entries.at(0).value("personality"), "/botfiles/Ky.le.jkb");
         }},
        {"a letter beyond ASCII", named("Kyl\u00e9"),
         "\"Bot name\" holds \"\u00e9\"; the game finds no personality for a name beyond plain letters and "
         "shows it as \".\". Change it" +
             again},
        {"an invisible character", named("Ky\u200ble"), "\"Bot name\" holds ZERO WIDTH SPACE (U+200B); "},
        {"DEL in the name", named("Ky\x7fle"), "",
         [](const auto&, const auto& r) { EXPECT_EQ(r.entries.at(0).value("name"), "Ky\x7fle"); }},

        // The roster entry.
        {"semicolon in the name", named("a;b"),
         "\"Bot name\" holds \";\"; the game drops a roster value holding a double quote, \";\" or \"\\\", "
         "so the "
         "bot could not be added by its name. Remove it" +
             again},
        {"double quote in the model", [](BotDefinition& d) { d.other.model = "Ky\"le"; },
         "\"Model\" holds a double quote; the game drops a roster value"},
        {"backslash in the bot path", path("\\botfiles\\Kyle.jkb"),
         "\"Bot path\" holds \"\\\"; the game drops a roster value"},
        {"model of 63 bytes", [](BotDefinition& d) { d.other.model = runOf(63, 'm'); }, "",
         [](const auto&, const auto& r) { EXPECT_EQ(r.entries.at(0).value("model"), runOf(63, 'm')); }},
        {"model of 64 bytes", [](BotDefinition& d) { d.other.model = runOf(64, 'm'); },
         "\"Model\" is 64 characters long; the game keeps only 63 characters of a model's name and would not "
         "find the model. Shorten it" +
             again},
        {"model starting like a comment", [](BotDefinition& d) { d.other.model = "//Kyle"; }, "",
         [](const auto&, const auto& r) { EXPECT_EQ(r.entries.at(0).value("model"), "//Kyle"); }},
        {"line break in the model", [](BotDefinition& d) { d.other.model = "Ky\r\nle"; }, "",
         [](const auto&, const auto& r) { EXPECT_EQ(r.entries.at(0).value("model"), "Ky\r\nle"); }},
        {"@STOPHERE in the model", [](BotDefinition& d) { d.other.model = "Kyle@STOPHERE"; },
         "\"Model\" holds \"@STOPHERE\"; the game's menu stops reading the roster file there and would not "
         "list "
         "the bot. Remove it" +
             again},
        {"@stophere in small letters", [](BotDefinition& d) { d.other.model = "Kyle@stophere"; }, ""},

        // The bot path must name the personality file as the game opens it.
        {"bot path without its slash", path("botfiles/Kyle.jkb"), "",
         [](const auto&, const auto& r) {
             // The missing slash is tolerated and not put in: the roster holds the path as it was
             // typed.
             EXPECT_EQ(r.entries.at(0).value("personality"), "botfiles/Kyle.jkb");
         }},
        {"bot path in other letter case", path("/BOTFILES/kyle.JKB"), ""},
        {"bot path with two slashes", path("//botfiles/Kyle.jkb"),
         "\"Bot path\" does not name the bot's personality file, so the game would load another one or none. "
         "Type /botfiles/Kyle.jkb into it" +
             again},
        {"bot path with a typo", path("/botfile/Kyle.jkb"),
         "\"Bot path\" does not name the bot's personality file"},
        {"bot path with a blank at the end", path("/botfiles/Kyle.jkb "),
         "\"Bot path\" does not name the bot's personality file"},
        {"bot path of an earlier name",
         [](BotDefinition& d) {
             // Only the name changes, as when a user renames a bot and forgets the path. The
             // message has to suggest the path for the new name, /botfiles/Jan.jkb, and not repeat
             // the old one.
             d.botName = "Jan";
             d.other.botPath = "/botfiles/Kyle.jkb";
         },
         "\"Bot path\" does not name the bot's personality file, so the game would load another one or none. "
         "Type /botfiles/Jan.jkb into it" +
             again},
        {"bot path with \"::\"", path("/botfiles::Kyle.jkb"),
         "\"Bot path\" does not name the bot's personality file"},
        {"bot path with blanks", named("Dark Jedi"), "",
         [](const auto&, const auto& r) {
             // The blank has to survive in the roster. A value that ended at the blank would come
             // back as /botfiles/Dark.
             EXPECT_EQ(r.entries.at(0).value("personality"), "/botfiles/Dark Jedi.jkb");
         }},
        {"saber colour with a blank", [](BotDefinition& d) { d.other.saberColourNumber = "1 2"; },
         "The game would read \"Sabre Color\" as \"1\": it ends a value without quotes at a blank. Change "
         "it" +
             again},
        {"saber colour starting like a comment", [](BotDefinition& d) { d.other.saberColourNumber = "//x"; },
         "\"Sabre Color\" starts with \"//\"; the game reads a comment there and no value, so the saber "
         "would "
         "get the default colour. Change it" +
             again},
        {"a letter beyond plain English in the model", [](BotDefinition& d) { d.other.model = "Caf\u00e9"; },
         "\"Model\" would reach the other players as \"Caf.\": the game sends \"%\" and letters beyond plain "
         "English as \".\", so they would draw another model. Change it" +
             again},
        {"a percent in the model", [](BotDefinition& d) { d.other.model = "Ky%le"; },
         "\"Model\" would reach the other players as \"Ky.le\""},
        {"a colon in the model", [](BotDefinition& d) { d.other.model = "Kyle:x"; },
         "\"Model\" holds \":\"; some versions of the game open no file whose path holds any of < > : \" | ? "
         "*, "
         "so the other players would draw another model. Change it" +
             again},
        {"a model in its own folder", [](BotDefinition& d) { d.other.model = "kyle/default"; }, "",
         [](const auto&, const auto& r) { EXPECT_EQ(r.entries.at(0).value("model"), "kyle/default"); }},
        {"saber colour of blanks", [](BotDefinition& d) { d.other.saberColourNumber = "  "; },
         "\"Sabre Color\" holds only blanks; the game reads no value there, so the saber would get the "
         "default "
         "colour. Type a value into it" +
             again},

        // The userinfo the game builds to add the bot to the team "spectator": 153 bytes besides the colour
        // for Kyle.
        {"userinfo of 1023 bytes", [](BotDefinition& d) { d.other.saberColourNumber = runOf(870, '4'); }, "",
         [](const auto&, const auto& r) { EXPECT_EQ(r.entries.at(0).value("color1"), runOf(870, '4')); }},
        {"userinfo of 1024 bytes", [](BotDefinition& d) { d.other.saberColourNumber = runOf(871, '4'); },
         "With the team \"spectator\" the bot takes 1024 characters, 1023 at most: the game would lose "
         "values or "
         "stop the map. Shorten \"Sabre Color\" (871 characters)" +
             again},
        // No bot within the entry's limit comes near 8192 bytes of roster file: 109 bytes besides the colour.
        {"roster file of 8192 bytes",
         [](BotDefinition& d) { d.other.saberColourNumber = runOf(8192 - 109, '4'); },
         "The roster entry file would be 8192 characters long; the game skips a .bot file of 8192 characters "
         "or "
         "more. Shorten \"Sabre Color\" (8083 characters)" +
             again},
        {"roster file of 8191 bytes",
         [](BotDefinition& d) { d.other.saberColourNumber = runOf(8191 - 109, '4'); },
         "With the team \"spectator\" the bot takes 8235 characters"},

        // The first problem in the order of the fields in the files.
        {"two problems: the earlier field is named",
         [](BotDefinition& d) {
             // The edits are made in the reverse of the order expected in the answer. The general
             // parameters come before the chat in the personality file, so "Reflex" is named
             // although the chat line is wrong too.
             d.other.chat[0] = "a}";
             d.general[0] = "7//";
         },
         "\"Reflex\" holds \"//\""},
        {"personality before roster",
         [](BotDefinition& d) {
             // The model goes into the roster entry and the chat into the personality file. One
             // message is shown for both problems, and it has to be about the personality file,
             // whose fields are checked first.
             d.other.model = "a;b";
             d.other.chat[8] = runOf(200);
         },
         "\"Order accepted...\" line 1 is 200 characters long"},
    };
}

// Adds nothing to the fixture; it gives these tests a name of their own. The recorded messages and
// the file system come from the base and are shared by all rows of the run, while each row brings
// its own folder.
class GameCheck : public CreateFixture {};

// Every row runs the command twice in its own folder: first with the unedited Kyle, then with the
// edited bot. The first run proves that the edit alone causes a refusal, and leaves an earlier bot
// on the disk that the second run must not harm. A failed ASSERT ends the whole test, so the rows
// after it are not run; a failed EXPECT lets the loop go on.
TEST_F(GameCheck, EachRuleAtItsBoundary) {
    // The vector returned by rows() lives as long as the loop, so the references into it stay
    // valid.
    for (const Row& row : rows()) {
        // Puts the row's label into each failure message from the loop body, which would otherwise
        // name only a source line shared by all rows.
        SCOPED_TRACE(row.label);
        // Created inside the loop, so bots written by one row are not found by the next.
        TempFolder folder;
        // Runs the real command with the row's folder in place of the fixture's root.
        const auto run = [&](const BotDefinition& d) {
            TestBotSource source(d);
            // The recorder belongs to the fixture and keeps messages from run to run. Without
            // clearing it, the success message of the first run would be counted as a message of
            // the second.
            messages.shown.clear();
            return CreateBot(source, {messages, files, folder.path(), std::string(kContact)});
        };
        // If the plain Kyle is not created, a result of the edited bot means nothing, so the test
        // stops here.
        ASSERT_EQ(run(kyleDefaults()), CreateResult::Created);
        // Taken after the first run, so it holds the earlier bot's files. For a refused bot it is
        // compared again at the end of the loop body.
        const Snapshot before = snapshot(folder.path());

        // Starts from fresh defaults, so the only difference between the two runs is the row's
        // edit.
        BotDefinition d = kyleDefaults();
        row.edit(d);
        const CreateResult result = run(d);
        // Both outcomes show exactly one message, the success text or the refusal. The check has
        // to stop the test, because the next line takes the first element.
        ASSERT_EQ(messages.shown.size(), 1u);
        const Message& m = messages.shown[0];
        if (row.refusal.empty()) {
            EXPECT_EQ(result, CreateResult::Created) << m.text;
            // After an unexpected refusal the files must not be read back. For a row that keeps
            // the name Kyle, those of the first run are still there, and the checks would look at
            // the earlier bot. Skipping only this row lets the others run.
            if (result != CreateResult::Created) continue;
            // Plain letters matter because a path made from a narrow string on Windows is decoded
            // with the system's code page. The rows with other letters in the name are refusals
            // and do not get this far.
            const std::string& name = d.botName; // ASCII in every row
            const fs::path bot = folder.path() / name;
            // The extension is added to the name as text. Using replace_extension on the path
            // would turn "Ky.le" into "Ky.jkb" and look for the wrong file.
            const game::Personality p = game::readPersonality(readBytes(bot / "botfiles" / (name + ".jkb")));
            const game::Roster r = game::readRoster(readBytes(bot / "scripts" / (name + ".bot")));
            // A file too large for the game, or one without its general parameters, has no values
            // worth comparing, so the row's own checks wait for this.
            ASSERT_TRUE(p.loaded && p.generalFound);
            // The rows take entry 0 of the roster. A second entry would also be wrong, since one
            // bot is written to its own roster file.
            ASSERT_EQ(r.entries.size(), 1u);
            if (row.readBack) row.readBack(p, r);
            continue;
        }
        // Refused stands for values turned down by a rule. It is a different result from Failed,
        // which Create returns when a folder cannot be made.
        EXPECT_EQ(result, CreateResult::Refused);
        EXPECT_EQ(m.icon, Icon::Critical);
        // In the players' words, and short enough for three lines of the message box.
        for (const char* word : {"byte", "buffer", " CR", "LF ", "1252", "<NULL>", "block", "Change them",
                                 "Check the bot's values"})
            EXPECT_EQ(m.text.find(word), std::string::npos) << m.text;
        // The size is counted in bytes, so a letter stored in several bytes uses up several of the
        // 180. The check is therefore at least as strict as a count of characters.
        EXPECT_LE(m.text.size(), kMessageBudget) << m.text;
        // A complete refusal is compared word for word, so a change to its advice fails the row.
        // For a shorter one, rfind with position 0 looks only at the start of the message and
        // returns 0 if it begins with the expected text.
        if (row.refusal.ends_with("create the bot again."))
            EXPECT_EQ(m.text, row.refusal);
        else
            EXPECT_EQ(m.text.rfind(row.refusal, 0), 0u) << m.text;
        // Covers both promises of a refusal at once: no file of the new bot appears, and the
        // earlier bot's files are as they were after the first run.
        EXPECT_EQ(snapshot(folder.path()), before) << "a refused bot changed the disk";
    }
}

} // namespace
} // namespace vantrel::test
