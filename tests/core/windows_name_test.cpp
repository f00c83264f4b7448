// The Windows name rules: the names Windows cannot hold as one file name, and what Create does with
// them. On Windows such a name is refused before anything is written; elsewhere the rules are not
// applied and the name is written as before, unless the rules every system shares refuse it.

#include "create_test_support.h"
#include "file_names.h"

#include <set>
#include <string>
#include <vector>

namespace vantrel::test {
namespace {

enum class Why { None, Character, End, Device, SharedRule };

struct NameCase {
    std::string name;
    Why why;
    bool gameRefuses = false; // the game could not read it back: refused on every system
};

std::vector<NameCase> nameCases() {
    std::vector<NameCase> rows;
    // Each device name, with and without an extension, in any letter case, with spaces before the dot.
    std::vector<std::string> devices = {"CON", "PRN", "AUX", "NUL"};
    for (char n = '1'; n <= '9'; ++n) {
        devices.push_back(std::string("COM") + n);
        devices.push_back(std::string("LPT") + n);
    }
    for (const auto& d : devices) {
        std::string lower = d, mixed = d;
        for (auto& c : lower)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        mixed[1] = lower[1];
        for (const auto& form : {d, lower, mixed, d + ".jkb", lower + ".txt.bak", d + "  .bot"})
            rows.push_back({form, Why::Device});
    }
    // Beyond ASCII the game finds no personality in an archive: refused everywhere.
    for (const char* superscript : {"COM\u00B9", "com\u00B2", "LPT\u00B3.jkb"})
        rows.push_back({superscript, Why::Device, true});
    // Near misses are ordinary names.
    for (const char* name : {"COM0", "LPT0", "COM10", "LPT", "CONSOLE", "Con1", "NULL", "AUXILIARY", "xCON",
                             "CON_", "PRN-Kyle", ".CON"})
        rows.push_back({name, Why::None});
    rows.push_back({"COM\u00B9x", Why::None, true});
    // The maintained engine opens no path holding one of them: refused everywhere.
    for (char c : std::string("<>:\"|?*")) {
        rows.push_back({std::string("Ky") + c + "le", Why::Character, true});
        rows.push_back({std::string(1, c), Why::Character, true});
    }
    // A drive letter would take the files to that drive's current folder.
    for (const char* name : {"Z:Kyle", "C:", "Kyle:stream"})
        rows.push_back({name, Why::Character, true});
    rows.push_back({"c:..", Why::Character, true}); // holds ".."
    for (const char* name : {"Kyle ", "Kyle. "})
        rows.push_back({name, Why::End});
    rows.push_back({" ", Why::End, true});                  // the players would see "Padawan"
    for (const char* name : {"Kyle.", "...", "Kyle .jkb."}) // ".." in scripts/<name>.bot
        rows.push_back({name, Why::End, true});
    for (const char* name : {".Kyle", "Ky.le", "Dark Jedi", "Kyle!#$&'()+,=@[]`{}~"})
        rows.push_back({name, Why::None});
    // The players would see "Kyle" and "Kyle!#$.&'()+,=@[]{}~": the game drops a leading blank and
    // "^`" (black), and the network sends "%" as ".".
    for (const char* name : {" Kyle", "Kyle!#$%&'()+,=@[]^`{}~"})
        rows.push_back({name, Why::None, true});
    rows.push_back({"Zo\u00eb \u20ac", Why::None, true});
    // UNC-like names hold a separator, which every system refuses already.
    for (const char* name : {"\\\\server\\share", "//server/share", "\\\\?\\C:\\Kyle", "\\Kyle"})
        rows.push_back({name, Why::SharedRule});
    return rows;
}

TEST(WindowsNameRules, EachCaseGetsItsReason) {
    for (const auto& row : nameCases()) {
        if (row.why == Why::SharedRule) continue;
        SCOPED_TRACE(row.name);
        const auto why = windowsNameProblem(row.name);
        ASSERT_EQ(why.has_value(), row.why != Why::None);
        if (!why) continue;
        EXPECT_EQ(why->rfind("The bot name cannot be a file name on Windows: ", 0), 0u) << *why;
        const std::string_view expected = row.why == Why::Character ? "Windows file names cannot hold any of"
                                          : row.why == Why::End     ? "must not end in one"
                                                                    : "is a device name";
        EXPECT_NE(why->find(expected), std::string::npos) << *why;
    }
    EXPECT_EQ(windowsNameProblem("Z:Kyle"),
              "The bot name cannot be a file name on Windows: it holds \":\", and Windows file names cannot "
              "hold any of < > : \" | ? *.");
    EXPECT_EQ(windowsNameProblem("con.jkb"),
              "The bot name cannot be a file name on Windows: \"con.jkb\" is a device name (CON, PRN, AUX, "
              "NUL, COM1 to COM9, LPT1 to LPT9), with or without an extension.");
}

TEST_F(CreateFixture, NamesWindowsCannotHold) {
    std::set<std::string> created;
    for (const auto& row : nameCases()) {
        SCOPED_TRACE(row.name);
        messages.shown.clear();
        files.calls.clear();
        const auto result = create(BotDefinition::defaults(row.name));
        if (row.why == Why::SharedRule) {
            EXPECT_EQ(result, CreateResult::Refused);
            EXPECT_TRUE(files.calls.empty());
        } else if (row.why != Why::None && kOnWindows) {
            // Refused before anything is written, saying why.
            EXPECT_EQ(result, CreateResult::Refused);
            EXPECT_EQ(messages.shown,
                      (std::vector<Message>{{*windowsNameProblem(row.name), Icon::Critical}}));
            EXPECT_TRUE(files.calls.empty());
        } else if (row.gameRefuses) {
            EXPECT_EQ(result, CreateResult::Refused);
            EXPECT_TRUE(files.calls.empty());
        } else {
            EXPECT_EQ(result, CreateResult::Created);
            EXPECT_EQ(messages.shown, onlyOk(row.name));
            created.insert(row.name);
        }
    }
    // Each bot that was written has its own folder, and no other folder appeared.
    std::set<std::string> folders;
    for (const auto& e : fs::directory_iterator(root.path())) {
        const auto u8 = e.path().filename().u8string();
        folders.insert(std::string(u8.begin(), u8.end()));
    }
    EXPECT_EQ(folders, created);
}

} // namespace
} // namespace vantrel::test
