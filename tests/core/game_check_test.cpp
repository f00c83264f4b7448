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

Edit pathOf(std::size_t size) {
    return [=](BotDefinition& d) { d.other.botPath = "/botfiles/" + runOf(size - 14, 'p') + ".jkb"; };
}

struct Row {
    const char* label;
    Edit edit;
    // Empty: created. A whole message (ending "create the bot again.") or the start of one.
    std::string refusal;
    ReadBack readBack = {};
};

const std::string kLine128 = runOf(128);

// Windows file names cannot end in a dot: there that rule refuses such a name first.
std::string onWindowsRefused(const std::string& elsewhere) {
    return kOnWindows ? "The bot name cannot be a file name on Windows: " : elsewhere;
}

std::vector<Row> rows() {
    const std::string again = " and create the bot again.";
    return {
        // Whole personality file: refused by the game at 131072 bytes.
        {"personality file of 131071 bytes", personalityOf(131071), "",
         [](const auto& p, const auto&) { EXPECT_EQ(p.generalInt("reflex"), 700); }},
        {"personality file of 131072 bytes", personalityOf(131072),
         "The personality file would be 131072 bytes long; the game refuses a personality file of 131072 "
         "bytes "
         "or more, and the bot would have no personality at all. Shorten \"About bot\" (129871 bytes)" +
             again},

        // Chat section, from BEGIN_CHAT_GROUPS to the end: chat off at 8192 bytes, while chat is read.
        {"chat section of 8191 bytes", chatSectionOf(8191), "",
         [](const auto& p, const auto&) {
             EXPECT_TRUE(p.chatRead);
             EXPECT_EQ(p.chatSection, 8191u);
         }},
        {"chat section of 8192 bytes", chatSectionOf(8192),
         "The chat section of the personality file would be 8192 bytes long; the game turns chat off for a "
         "bot "
         "whose chat section is 8192 bytes or more. Shorten the chat texts (the longest is \"Order "
         "accepted...\", "
         "7641 bytes) or set \"Chat ability\" to 0" +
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
         "\"About bot\" holds \"BEGIN_CHAT_GROUPS\"; the game starts the chat section there, which makes "
         "it "},

        // A chat line over 128 bytes is never said; CR and TAB do not count, but TAB is dropped.
        {"chat line of 128 bytes", [](BotDefinition& d) { d.other.chat[3] = "Hi\r\n" + kLine128; }, "",
         [](const auto& p, const auto&) {
             EXPECT_EQ(p.chat.at("Hatred"), (std::vector<std::string>{"Hi", kLine128}));
         }},
        {"chat line of 129 bytes", [](BotDefinition& d) { d.other.chat[3] = "Hi\r\n" + runOf(129); },
         "\"Hatred...\" line 2 is 129 bytes long; the game never says a chat line longer than 128 bytes. "
         "Shorten it" +
             again},
        {"chat line of 141 bytes", [](BotDefinition& d) { d.other.chat[3] = "Hi\r\n" + runOf(141); },
         "\"Hatred...\" line 2 is 141 bytes long; the game never says a chat line longer than 128 bytes. "
         "Shorten it" +
             again},
        {"chat line of 128 bytes and a TAB", [](BotDefinition& d) { d.other.chat[0] = kLine128 + "\t"; },
         "\"Say when you die...\" line 1 holds a TAB; the game drops TABs from chat lines and would say the "
         "line "
         "without it. Replace it with a space" +
             again},
        {"chat line with a lone LF", [](BotDefinition& d) { d.other.chat[0] = "a\nb"; },
         "\"Say when you die...\" line 1 holds a lone CR or LF"},
        {"129-byte chat line with chat ability 0",
         [](BotDefinition& d) {
             d.general[6] = "0";
             d.other.chat[3] = runOf(129);
         },
         ""},

        // Braces in chat: only those that move where a group ends.
        {"balanced braces in a chat line", [](BotDefinition& d) { d.other.chat[0] = "Ha :{ ha :}"; }, "",
         [](const auto& p, const auto&) {
             EXPECT_EQ(p.chat.at("Died"), std::vector<std::string>{"Ha :{ ha :}"});
             EXPECT_EQ(p.chat.at("Killed").size(), 2u);
         }},
        {"closing brace in a chat line", [](BotDefinition& d) { d.other.chat[3] = "Ha ha :}"; },
         "\"Hatred...\" line 1 holds \"}\"; the game takes it for the end of the chat group and would never "
         "say "
         "this line or the lines after it. Remove it (or pair it with a \"{\" before it)" +
             again},
        {"opening brace in a chat line", [](BotDefinition& d) { d.other.chat[0] = "Fine.\r\nOh no :{"; },
         "\"Say when you die...\" line 2 holds a \"{\" that is never closed; the game would read the chat "
         "group "
         "on past its end, into the text after it. Remove it (or close it with a \"}\" after it)" +
             again},
        {"braces in a chat with chat ability 0",
         [](BotDefinition& d) {
             d.general[6] = "0";
             d.other.chat[3] = "Ha ha :}";
         },
         ""},
        {"a chat line that reads as the next group's start",
         [](BotDefinition& d) { d.other.chat[0] = "hi\r\nKilled\r\n{\r\nfake\r\n}"; },
         "\"Say when you die...\" line 2 is \"Killed\" with a \"{\" starting the next line; the game takes "
         "that for "
         "the start of the chat group of \"Say when you killed...\" and would say the lines after it "
         "instead. "
         "Change line 2" +
             again},

        // General parameters and weights: braces, comments, keys, line breaks, the 1024-byte buffer.
        {"closing brace in a general parameter", [](BotDefinition& d) { d.general[0] = "700 }"; },
         "\"Reflex\" holds \"}\"; the game takes it for the end of the general parameters' block "
         "(GeneralBotInfo) and would lose the rest of this value and every value after it. Remove it (or "
         "pair "
         "it with a \"{\" before it)" +
             again},
        {"opening brace never closed in a weight", [](BotDefinition& d) { d.weapons[1] = "{18"; },
         "\"Light saber\" holds a \"{\" that is never closed; the game would read the weapon weights' block "
         "(BotWeaponWeights) on past its end"},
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
         "\"Reflex\" holds a line break; it is a one-line value, and the break would split its line of the "
         "file, so the game would not read it as typed. Remove the line break" +
             again},
        {"line break in a credit", [](BotDefinition& d) { d.other.creatorIcq = "12\n34"; },
         "\"ICQ\" holds a line break"},
        {"general parameter of 1022 bytes", [](BotDefinition& d) { d.general[1] = runOf(1022, '3'); }, "",
         [](const auto& p, const auto&) { EXPECT_EQ(p.general.at("accuracy"), runOf(1022, '3') + "\r"); }},
        {"general parameter of 1023 bytes", [](BotDefinition& d) { d.general[1] = runOf(1023, '3'); },
         "\"Accuracy\" is 1023 bytes long; the game copies a value with its line's CR into a buffer of 1024 "
         "bytes, so it may be at most 1022 bytes, or the game writes past the buffer (a server may crash). "
         "Shorten it" +
             again},

        // Emotional attachments.
        {"attachment without a name", [](BotDefinition& d) { d.other.attachmentList = "Jan\t1\r\n\t2\r\n"; },
         "\"Emotional attachment...\" line 2 has no name; the game would take its level for the name and "
         "shift "
         "the entries after it. Clear the list and add the attachment again with a name" +
             again},
        {"attachment name of 63 bytes",
         [](BotDefinition& d) { d.other.attachmentList = runOf(63, 'n') + "\t2\r\n"; }, "",
         [](const auto& p, const auto&) {
             EXPECT_EQ(p.attachments, (std::vector<game::Attachment>{{runOf(63, 'n'), 2, "2"}}));
         }},
        {"attachment name of 64 bytes",
         [](BotDefinition& d) { d.other.attachmentList = runOf(64, 'n') + "\t2\r\n"; },
         "\"Emotional attachment...\" line 1 has a name of 64 bytes; the game copies it into a buffer of 64 "
         "bytes "
         "(63 and its end) and would write past it (a server may crash). Shorten the name to 63 bytes" +
             again},
        {"attachment level of 15 bytes",
         [](BotDefinition& d) { d.other.attachmentList = "Jan\t" + runOf(15, '1') + "\r\n"; }, "",
         [](const auto& p, const auto&) { EXPECT_EQ(p.attachments.at(0).levelText, runOf(15, '1')); }},
        {"attachment level of 16 bytes",
         [](BotDefinition& d) { d.other.attachmentList = "Jan\t" + runOf(16, '1') + "\r\n"; },
         "\"Emotional attachment...\" line 1 has a level of 16 bytes; the game copies it into a buffer of 16 "
         "bytes (15 and its end)"},
        {"closing brace in an attachment name",
         [](BotDefinition& d) { d.other.attachmentList = "Jan\t1\r\nKy}le\t2\r\n"; },
         "\"Emotional attachment...\" line 2 holds \"}\"; the game takes it for the end of the emotional "
         "attachments' block (EmotionalAttachments) and would lose the rest of the list."},
        {"leading space in an attachment name",
         [](BotDefinition& d) { d.other.attachmentList = " Jan\t1\r\n"; },
         "\"Emotional attachment...\" line 1 starts with a blank; the game skips blanks before an "
         "attachment's "
         "name. Remove them" +
             again},
        {"TAB in an attachment name", [](BotDefinition& d) { d.other.attachmentList = "Ja\tn\t1\r\n"; },
         "The game would read \"Emotional attachment...\" line 1 as the name \"Ja\" with the level \"n\" "
         "instead of "
         "what is typed. Change it" +
             again},
        {"NUL in the model", [](BotDefinition& d) { d.other.model = std::string("Ky\0le", 5); },
         "\"Model\" holds a NUL byte; the game stops reading the file there. Remove it" + again},
        {"attachment name of 36 bytes, past the in-game name",
         [](BotDefinition& d) { d.other.attachmentList = runOf(36, 'n') + "\t2\r\n"; }, ""},

        // Block content ("{" CR LF, the list, CR LF) below the game's 65536-byte buffer.
        {"attachments' block of 65535 bytes",
         [](BotDefinition& d) { d.other.attachmentList = "Jan\t1" + crlfs(32763); }, "",
         [](const auto& p, const auto&) {
             EXPECT_EQ(p.attachmentsBlock.size(), 65535u);
             EXPECT_EQ(p.attachments, (std::vector<game::Attachment>{{"Jan", 1, "1"}}));
         }},
        {"attachments' block of 65536 bytes",
         [](BotDefinition& d) { d.other.attachmentList = "Jan\t12" + crlfs(32763); },
         "The block of the emotional attachments (EmotionalAttachments) would be 65536 bytes long as the "
         "game "
         "reads it; the game copies a block into a buffer of 65536 bytes and would write past it (a server "
         "may "
         "crash). Shorten its values" +
             again},

        // The roster entry.
        {"bot name of 115 bytes", [](BotDefinition& d) { d = BotDefinition::defaults(runOf(115, 'K')); }, "",
         [](const auto&, const auto& r) { EXPECT_EQ(r.entries.at(0).value("name"), runOf(115, 'K')); }},
        {"bot name of 116 bytes", [](BotDefinition& d) { d = BotDefinition::defaults(runOf(116, 'K')); },
         "\"Bot name\" is 116 bytes long; the game reads the roster file's name \"scripts/<name>.bot\" into "
         "a "
         "buffer of 128 bytes, so a bot name may be at most 115 bytes, or the game writes past the buffer (a "
         "server may crash). Shorten the name" +
             again},
        // The game shows only 35 bytes of a player's name, but finds the bot by its whole name.
        {"bot name of 36 bytes", [](BotDefinition& d) { d = BotDefinition::defaults(runOf(36, 'K')); }, "",
         [](const auto&, const auto& r) { EXPECT_EQ(r.entries.at(0).value("name"), runOf(36, 'K')); }},
        {"placeholder name with its own bot path",
         [](BotDefinition& d) {
             d = BotDefinition::defaults("Bot name...");
             d.other.botPath = "/botfiles/placeholder.jkb";
         },
         onWindowsRefused(""),
         [](const auto&, const auto& r) { EXPECT_EQ(r.entries.at(0).value("name"), "Bot name..."); }},
        {"placeholder name with the derived bot path",
         [](BotDefinition& d) { d = BotDefinition::defaults("Bot name..."); },
         onWindowsRefused("\"Bot path\" holds \"..\"; the game refuses to open a path holding \"..\" or "
                          "\"::\", so the bot "
                          "would "
                          "have no personality. Change it" +
                          again)},
        {"semicolon in the name", [](BotDefinition& d) { d = BotDefinition::defaults("a;b"); },
         "\"Bot name\" holds \";\"; the game drops a roster value that holds a double quote, \";\" or "
         "\"\\\", so "
         "the bot could not be added by its name. Remove it" +
             again},
        {"double quote in the model", [](BotDefinition& d) { d.other.model = "Ky\"le"; },
         "\"Model\" holds a double quote; the game drops a roster value"},
        {"backslash in the bot path", [](BotDefinition& d) { d.other.botPath = "\\botfiles\\Kyle.jkb"; },
         "\"Bot path\" holds \"\\\"; the game drops a roster value"},
        {"model of 63 bytes", [](BotDefinition& d) { d.other.model = runOf(63, 'm'); }, "",
         [](const auto&, const auto& r) { EXPECT_EQ(r.entries.at(0).value("model"), runOf(63, 'm')); }},
        {"model of 64 bytes", [](BotDefinition& d) { d.other.model = runOf(64, 'm'); },
         "\"Model\" is 64 bytes long; the game keeps only 63 bytes of a model's name and would not find the "
         "model. Shorten it" +
             again},
        {"model starting like a comment", [](BotDefinition& d) { d.other.model = "//Kyle"; }, "",
         [](const auto&, const auto& r) { EXPECT_EQ(r.entries.at(0).value("model"), "//Kyle"); }},
        {"line break in the model", [](BotDefinition& d) { d.other.model = "Ky\r\nle"; },
         "\"Model\" holds a line break"},
        {"bot path of 143 bytes", pathOf(143), "",
         [](const auto&, const auto& r) { EXPECT_EQ(r.entries.at(0).value("personality")->size(), 143u); }},
        {"bot path of 144 bytes", pathOf(144),
         "\"Bot path\" is 144 bytes long; the game keeps only 143 bytes of it and would not find the "
         "personality "
         "file. Shorten it" +
             again},
        {"bot path with \"::\"", [](BotDefinition& d) { d.other.botPath = "/botfiles::Kyle.jkb"; },
         "\"Bot path\" holds \"::\""},
        {"bot path with blanks", [](BotDefinition& d) { d.other.botPath = "/botfiles/Dark Jedi.jkb"; }, "",
         [](const auto&, const auto& r) {
             EXPECT_EQ(r.entries.at(0).value("personality"), "/botfiles/Dark Jedi.jkb");
         }},
        {"saber colour with a blank", [](BotDefinition& d) { d.other.saberColourNumber = "1 2"; },
         "The game would read \"Sabre Color\" as \"1\" instead of what is typed"},
        // "\name\Kyle\model\Kyle\color1\" + colour + "\personality\/botfiles/Kyle.jkb": 60 bytes besides it.
        {"roster entry of 1023 bytes", [](BotDefinition& d) { d.other.saberColourNumber = runOf(963, '4'); },
         "", [](const auto&, const auto& r) { EXPECT_EQ(r.entries.at(0).value("color1"), runOf(963, '4')); }},
        {"roster entry of 1024 bytes", [](BotDefinition& d) { d.other.saberColourNumber = runOf(964, '4'); },
         "The roster entry would be 1024 bytes long as the game holds it "
         "(\"\\name\\...\\personality\\...\"); the "
         "game keeps at most 1023 bytes and would drop the values that do not fit. Shorten \"Sabre Color\" "
         "(964 "
         "bytes)" +
             again},
        // No bot within the entry's limit comes near 8192 bytes of roster file: 109 bytes besides the colour.
        {"roster file of 8192 bytes",
         [](BotDefinition& d) { d.other.saberColourNumber = runOf(8192 - 109, '4'); },
         "The roster entry file would be 8192 bytes long; the game skips a .bot file of 8192 bytes or more, "
         "and "
         "the bot could not be added. Shorten \"Sabre Color\" (8083 bytes)" +
             again},

        {"roster file of 8191 bytes",
         [](BotDefinition& d) { d.other.saberColourNumber = runOf(8191 - 109, '4'); },
         "The roster entry would be 8142 bytes long as the game holds it"},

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
         "\"Order accepted...\" line 1 is 200 bytes long"},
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
        if (row.refusal.ends_with("create the bot again."))
            EXPECT_EQ(m.text, row.refusal);
        else
            EXPECT_EQ(m.text.rfind(row.refusal, 0), 0u) << m.text;
        EXPECT_EQ(snapshot(folder.path()), before) << "a refused bot changed the disk";
    }
}

} // namespace
} // namespace vantrel::test
