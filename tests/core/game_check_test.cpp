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

std::string runOf(std::size_t n, char c = 'x') {
    return std::string(n, c);
}

// Lines of at most 100 bytes, `size` bytes in all with their CR LF.
std::string chatOfSize(std::size_t size) {
    std::string s;
    while (size > 102) {
        s += runOf(100, 'y') + "\r\n";
        size -= 102;
    }
    return s + runOf(size, 'y');
}

std::string crlfs(std::size_t n) {
    std::string s;
    for (std::size_t i = 0; i < n; ++i)
        s += "\r\n";
    return s;
}

// Sizes of the files for a bot, to pad a value to a limit.
std::size_t personalitySize(BotDefinition d) {
    return writePersonalityFile(d, kContact).size();
}
std::size_t chatSection(BotDefinition d) {
    return game::readPersonality(writePersonalityFile(d, kContact)).chatSection;
}

// The last chat group padded so that the chat section is `size` bytes.
Edit chatSectionOf(std::size_t size, std::string chatability = "1") {
    return [=](BotDefinition& d) {
        d.general[6] = chatability;
        d.other.chat[8].clear();
        d.other.chat[8] = chatOfSize(size - chatSection(d));
    };
}

// The comment padded so that the personality file is `size` bytes.
Edit personalityOf(std::size_t size) {
    return [=](BotDefinition& d) {
        d.other.comment = "c";
        d.other.comment = runOf(size - personalitySize(d) + 1, 'c');
    };
}

struct Row {
    const char* label;
    Edit edit;
    // Empty: created. A whole message (ending "create the bot again.") or the start of one.
    std::string refusal;
    ReadBack readBack = {};
};

const std::string kLine128 = runOf(128);
// What three lines of the message box hold, in characters.
constexpr std::size_t kMessageBudget = 180;

// Windows file names cannot end in a dot: there that rule refuses such a name first.
std::string onWindowsRefused(const std::string& elsewhere) {
    return kOnWindows ? "The bot name cannot be a file name on Windows: " : elsewhere;
}

std::vector<Row> rows() {
    const std::string again = " and create the bot again.";
    const std::string clear = " Clear the list, add them again and create the bot again.";
    const auto chat = [](std::size_t group, std::string text) {
        return [=](BotDefinition& d) { d.other.chat[group] = text; };
    };
    const auto list = [](std::string text) {
        return [=](BotDefinition& d) { d.other.attachmentList = text; };
    };
    const auto named = [](std::string name) {
        return [=](BotDefinition& d) { d = BotDefinition::defaults(name); };
    };
    const auto path = [](std::string p) { return [=](BotDefinition& d) { d.other.botPath = p; }; };
    const auto said = [](std::string_view group, std::vector<std::string> lines) {
        return [=](const game::Personality& p, const game::Roster&) {
            EXPECT_EQ(p.chat.at(std::string(group)), lines);
        };
    };
    const std::string nameDots =
        "\"Bot name\" holds \"..\"; the game refuses to open any file whose path holds \"..\", "
        "\"::\" or \"q3key\", and would never load the bot. Change the name" +
        again;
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
             EXPECT_TRUE(p.chatRead);
             EXPECT_EQ(p.chatSection, 8191u);
         }},
        {"chat section of 8192 bytes", chatSectionOf(8192),
         "The chat would take 8192 characters; the game turns it off from 8192 on. Shorten \"Order "
         "accepted...\" (7641 characters) or set \"Chat ability\" to 0" +
             again},
        {"chat section of 8192 bytes, chat ability 0", chatSectionOf(8192, "0"), "",
         [](const auto& p, const auto&) { EXPECT_FALSE(p.chatRead); }},
        {"chat section of 9000 bytes, chat ability read as 0", chatSectionOf(9000, "none"), ""},
        {"BEGIN_CHAT_GROUPS in a credit, chat still fits",
         [](BotDefinition& d) { d.other.comment = "BEGIN_CHAT_GROUPS"; }, "",
         [](const auto& p, const auto&) { EXPECT_TRUE(p.chatRead); }},
        {"BEGIN_CHAT_GROUPS in a credit starts the chat section early",
         [](BotDefinition& d) {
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
        {"a doubled percent", chat(1, "100%% sure"), "\"Say when you killed...\" line 1 holds \"% \""},
        {"a percent at the end", chat(1, "Fine.\r\nI gave 100%"),
         "\"Say when you killed...\" line 2 ends with \"%\"; the game would run on into the lines after it. "
         "Remove the \"%\"" +
             again},

        // The say command's words.
        {"a web address", chat(1, "Visit http://jk2files.com"),
         "\"Say when you killed...\" line 1 would be said as \"Visit http:\": the game ends a chat line at "
         "\"//\". Change line 1" +
             again},
        {"an accented letter", chat(0, "Lucky shot.\r\nCaf\u00e9 au lait"),
         "\"Say when you die...\" line 2 would be said as \"Caf au lait\": the game says \"\u00e9\" as a "
         "blank. "
         "Change line 2" +
             again},
        {"an ellipsis", chat(0, "Wait\u2026 what?"),
         "\"Say when you die...\" line 1 would be said as \"Wait what?\": "
         "the game says \"\u2026\" as a blank"},
        {"a no-break space", chat(0, "Hi\u00a0there"),
         "\"Say when you die...\" line 1 would be said as \"Hi there\": the game says NO-BREAK SPACE "
         "(U+00A0) as "
         "a blank"},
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
        {"two empty lines at the end", chat(1, "Got it!\r\n\r\n"),
         "\"Say when you killed...\" line 2 is empty"},

        // Braces in chat: only those that move where a group ends.
        {"balanced braces in a chat line", chat(0, "Ha :{ ha :}"), "",
         [](const auto& p, const auto&) {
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
        {"balanced braces in a general parameter", [](BotDefinition& d) { d.general[0] = "{7}00"; }, "",
         [](const auto& p, const auto&) { EXPECT_EQ(p.general.at("reflex"), "{7}00\r"); }},
        {"comment mark in a general parameter", [](BotDefinition& d) { d.general[2] = "0.01//fast"; },
         "\"Turn speed\" holds \"//\"; the game reads the rest of its line as a comment and would cut the "
         "value "
         "there. Remove the \"//\"" +
             again},
        {"comment mark in a credit", [](BotDefinition& d) { d.other.creatorName = "a // b"; }, ""},
        {"a later key inside a value", [](BotDefinition& d) { d.general[0] = "700 camper 0"; },
         "\"Reflex\" holds \"camper\", the game's name for \"Camper\"; the game would take what follows it "
         "there "
         "for \"Camper\". Change \"Reflex\"" +
             again},
        {"the force key inside a value", [](BotDefinition& d) { d.general[10] = "1 forceinfo 7-2-3"; },
         "\"Saber spec\" holds \"forceinfo\", the game's name for the force powers"},
        {"a later key that reads the same", [](BotDefinition& d) { d.general[0] = "700 camper 1"; }, "",
         [](const auto& p, const auto&) { EXPECT_EQ(p.general.at("camper"), "1\r"); }},
        {"text instead of a number", [](BotDefinition& d) { d.general[0] = "fast"; }, "",
         [](const auto& p, const auto&) { EXPECT_EQ(p.general.at("reflex"), "fast\r"); }},
        {"blanks before a value", [](BotDefinition& d) { d.weapons[0] = " \t1"; }, "",
         [](const auto& p, const auto&) { EXPECT_EQ(p.weapons.at("WP_STUN_BATON"), "1\r"); }},
        {"line break in a general parameter", [](BotDefinition& d) { d.general[0] = "7\r\n00"; },
         "\"Reflex\" holds a line break; it is a one-line value, and the game would read only its first "
         "line. "
         "Remove the line break" +
             again},
        {"lone CR in a general parameter", [](BotDefinition& d) { d.general[0] = "7\r00"; }, "",
         [](const auto& p, const auto&) { EXPECT_EQ(p.general.at("reflex"), "7\r00\r"); }},
        {"lone CR in a weight", [](BotDefinition& d) { d.weapons[1] = "1\r8"; }, "",
         [](const auto& p, const auto&) { EXPECT_EQ(p.weapons.at("WP_SABER"), "1\r8\r"); }},
        {"line break in a credit", [](BotDefinition& d) { d.other.creatorIcq = "12\n34"; }, ""},
        {"line breaks in the comment", [](BotDefinition& d) { d.other.comment = "Fast.\r\nMean."; }, ""},
        {"a credit line that reads as a block",
         [](BotDefinition& d) { d.other.comment = "x\r\nGeneralBotInfo\r\n{\r\n\treflex\t1\r\n}"; },
         "\"About bot\" line 2 holds \"GeneralBotInfo\" followed by \"{\"; the game would take that for the "
         "bot's own block. Change line 2" +
             again},
        {"a credit that starts the chat with a group of its own",
         [](BotDefinition& d) { d.other.comment = "BEGIN_CHAT_GROUPS\r\nDied\r\n{\r\nHa!\r\n}"; },
         "\"About bot\" line 2 holds \"Died\" followed by \"{\"; the game starts \"Say when you die...\" "
         "there. Change line 2" +
             again},
        {"general parameter of 1022 bytes", [](BotDefinition& d) { d.general[1] = runOf(1022, '3'); }, "",
         [](const auto& p, const auto&) { EXPECT_EQ(p.general.at("accuracy"), runOf(1022, '3') + "\r"); }},
        {"general parameter of 1023 bytes", [](BotDefinition& d) { d.general[1] = runOf(1023, '3'); },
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
             EXPECT_EQ(p.attachments, (std::vector<game::Attachment>{{runOf(35, 'n'), 2, "2"}}));
         }},
        {"attachment name of 36 bytes", list(runOf(36, 'n') + "\t2\r\n"),
         "\"Emotional attachment...\" line 1 has a name of 36 characters; the game keeps 35 of a player's "
         "name, so it never matches." +
             clear},
        {"attachment name of 64 bytes", list(runOf(64, 'n') + "\t2\r\n"),
         "\"Emotional attachment...\" line 1 has a name of 64 characters"},
        {"attachment level of 15 bytes", list("Jan\t" + runOf(15, '1') + "\r\n"), "",
         [](const auto& p, const auto&) { EXPECT_EQ(p.attachments.at(0).levelText, runOf(15, '1')); }},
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
        {"NUL in the model", [](BotDefinition& d) { d.other.model = std::string("Ky\0le", 5); },
         "\"Model\" holds NULL (U+0000); the game stops reading the file there. Remove it" + again},

        // Block content ("{" CR LF, the list, CR LF) below the game's 65536-byte buffer.
        {"attachments' block of 65535 bytes", list("Jan\t1" + crlfs(32763)), "",
         [](const auto& p, const auto&) {
             EXPECT_EQ(p.attachmentsBlock.size(), 65535u);
             EXPECT_EQ(p.attachments, (std::vector<game::Attachment>{{"Jan", 1, "1"}}));
         }},
        {"attachments' block of 65536 bytes", list("Jan\t12" + crlfs(32763)),
         "The emotional attachments would take 65536 characters; the game has room for 65535 and would write "
         "past its memory." +
             clear},
        // The bot name: the file names the game opens, and letters it can find in an archive.
        {"bot name of 115 bytes", named(runOf(115, 'K')), "",
         [](const auto&, const auto& r) { EXPECT_EQ(r.entries.at(0).value("name"), runOf(115, 'K')); }},
        {"bot name of 116 bytes", named(runOf(116, 'K')),
         "\"Bot name\" is 116 characters long; the game has room for 115 and would write past its memory (a "
         "server may crash). Shorten the name" +
             again},
        // The game shows only 35 bytes of a player's name, but finds the bot by its whole name.
        {"bot name of 36 bytes", named(runOf(36, 'K')), "",
         [](const auto&, const auto& r) { EXPECT_EQ(r.entries.at(0).value("name"), runOf(36, 'K')); }},
        {"placeholder name with its own bot path",
         [](BotDefinition& d) {
             d = BotDefinition::defaults("Bot name...");
             d.other.botPath = "/botfiles/placeholder.jkb";
         },
         onWindowsRefused(nameDots)},
        {"placeholder name with the derived bot path", named("Bot name..."), onWindowsRefused(nameDots)},
        {"two dots inside the name", named("Dr..Evil"), nameDots},
        {"two colons in the name", named("a::b"),
         kOnWindows ? "The bot name cannot be a file name on Windows: " : "\"Bot name\" holds \"::\""},
        {"q3key in any case", named("MyQ3Keys"), "\"Bot name\" holds \"Q3Key\"; the game refuses to open"},
        {"a dot at the end", named("Kyle."),
         onWindowsRefused(
             "\"Bot name\" ends with \".\"; the game would open scripts/Kyle..bot and refuses any "
             "path holding \"..\", so it would never load the bot. Change the name" +
             again)},
        {"one dot inside", named("Ky.le"), "",
         [](const auto&, const auto& r) {
             EXPECT_EQ(r.entries.at(0).value("personality"), "/botfiles/Ky.le.jkb");
         }},
        {"a letter beyond ASCII", named("Kyl\u00e9"),
         "\"Bot name\" holds \"\u00e9\"; the game finds no personality in a .pk3 for a name beyond plain "
         "letters, "
         "nor adds it by its menu. Change it" +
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
             EXPECT_EQ(r.entries.at(0).value("personality"), "/botfiles/Dark Jedi.jkb");
         }},
        {"saber colour with a blank", [](BotDefinition& d) { d.other.saberColourNumber = "1 2"; },
         "The game would read \"Sabre Color\" as \"1\" (it ends a value without quotes at a blank"},
        {"saber colour of blanks", [](BotDefinition& d) { d.other.saberColourNumber = "  "; },
         "\"Sabre Color\" holds only blanks; the game reads no value there, so the saber would get the "
         "default "
         "colour. Type a value into it" +
             again},

        // The userinfo the game builds to add the bot: 148 bytes besides the colour for Kyle.
        {"userinfo of 1023 bytes", [](BotDefinition& d) { d.other.saberColourNumber = runOf(875, '4'); }, "",
         [](const auto&, const auto& r) { EXPECT_EQ(r.entries.at(0).value("color1"), runOf(875, '4')); }},
        {"userinfo of 1024 bytes", [](BotDefinition& d) { d.other.saberColourNumber = runOf(876, '4'); },
         "The bot's values would take 1024 characters as the game adds it, 1023 at most (it would lose the "
         "personality). Shorten \"Sabre Color\" (876 characters)" +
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
         "The bot's values would take 8230 characters"},

        // The first problem in the order of the fields in the files.
        {"two problems: the earlier field is named",
         [](BotDefinition& d) {
             d.other.chat[0] = "a}";
             d.general[0] = "7//";
         },
         "\"Reflex\" holds \"//\""},
        {"personality before roster",
         [](BotDefinition& d) {
             d.other.model = "a;b";
             d.other.chat[8] = runOf(200);
         },
         "\"Order accepted...\" line 1 is 200 characters long"},
    };
}

class GameCheck : public CreateFixture {};

TEST_F(GameCheck, EachRuleAtItsBoundary) {
    for (const Row& row : rows()) {
        SCOPED_TRACE(row.label);
        TempFolder folder;
        const auto run = [&](const BotDefinition& d) {
            TestBotSource source(d);
            messages.shown.clear();
            return CreateBot(source, {messages, files, folder.path(), std::string(kContact)});
        };
        ASSERT_EQ(run(kyleDefaults()), CreateResult::Created);
        const Snapshot before = snapshot(folder.path());

        BotDefinition d = kyleDefaults();
        row.edit(d);
        const CreateResult result = run(d);
        ASSERT_EQ(messages.shown.size(), 1u);
        const Message& m = messages.shown[0];
        if (row.refusal.empty()) {
            ASSERT_EQ(result, CreateResult::Created) << m.text;
            const std::string& name = d.botName; // ASCII in every row
            const fs::path bot = folder.path() / name;
            const game::Personality p = game::readPersonality(readBytes(bot / "botfiles" / (name + ".jkb")));
            const game::Roster r = game::readRoster(readBytes(bot / "scripts" / (name + ".bot")));
            ASSERT_TRUE(p.loaded && p.generalFound);
            ASSERT_EQ(r.entries.size(), 1u);
            if (row.readBack) row.readBack(p, r);
            continue;
        }
        EXPECT_EQ(result, CreateResult::Refused);
        EXPECT_EQ(m.icon, Icon::Critical);
        // In the players' words, and short enough for three lines of the message box.
        for (const char* word : {"byte", "buffer", " CR", "LF ", "1252", "<NULL>"})
            EXPECT_EQ(m.text.find(word), std::string::npos) << m.text;
        EXPECT_LE(m.text.size(), kMessageBudget) << m.text;
        if (row.refusal.ends_with("create the bot again."))
            EXPECT_EQ(m.text, row.refusal);
        else
            EXPECT_EQ(m.text.rfind(row.refusal, 0), 0u) << m.text;
        EXPECT_EQ(snapshot(folder.path()), before) << "a refused bot changed the disk";
    }
}

} // namespace
} // namespace vantrel::test
