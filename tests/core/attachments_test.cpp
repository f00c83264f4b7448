/*
 * Checks how a bot's attachment list grows, refuses and starts over, and what happens to the text
 * in the name box beside it. An accepted entry joins the list's text as name, tab and level, while
 * AddAttachment also edits the caller's name string, so the tests follow both. A refusal comes
 * back as a Message; nullopt means the entry was taken.
 */
#include "attachments_chat.h"

#include <gtest/gtest.h>

namespace vantrel {
namespace {

TEST(Attachments, FourEntriesThenTheLimit) {
    AttachmentList list;
    std::string name;
    const struct {
        const char* name;
        const char* level;
        const char* text;
        const char* nameAfter;
    } adds[] = {
        {"Kyle", "2", "Kyle\t2\r\n", ""},
        {"Jan", "1", "Kyle\t2\r\nJan\t1\r\n", ""},
        {"Lando", "2", "Kyle\t2\r\nJan\t1\r\nLando\t2\r\n", ""},
        // The fourth entry gets no line end and its name stays in the box.
        {"Desann", "1", "Kyle\t2\r\nJan\t1\r\nLando\t2\r\nDesann\t1", "Desann"},
    };
    // One list takes all four rows, so each expected text holds the rows before it and the count
    // goes 1, 2, 3, 4.
    int count = 0;
    for (const auto& add : adds) {
        SCOPED_TRACE(add.name);
        name = add.name;
        EXPECT_EQ(AddAttachment(list, name, add.level), std::nullopt);
        EXPECT_EQ(list.text, add.text);
        EXPECT_EQ(list.count, ++count);
        EXPECT_EQ(name, add.nameAfter);
    }
    name = "Tavion";
    const auto refused = AddAttachment(list, name, "2");
    EXPECT_EQ(refused, (Message{"4 lines already exist!", Icon::Critical, "Vantrel"}));
    // A refused fifth entry leaves the list, the count and the name box as they were.
    EXPECT_EQ(list.text, adds[3].text);
    EXPECT_EQ(list.count, 4);
    EXPECT_EQ(name, "Tavion");
}

TEST(Attachments, OnlyTheExactPlaceholderIsRefused) {
    AttachmentList list;
    std::string name = "Name of bot...";
    EXPECT_EQ(AddAttachment(list, name, "2"), (Message{"Enter name of bot!", Icon::Information, "Vantrel"}));
    EXPECT_EQ(list.text, "");
    EXPECT_EQ(list.count, 0);
    EXPECT_EQ(name, "Name of bot...");

    // Anything else is a name, the empty text included; the level is taken as typed.
    const struct {
        const char* name;
        const char* level;
        const char* text;
    } accepted[] = {
        {"", "2", "\t2\r\n"},
        {"name of bot...", "2", "name of bot...\t2\r\n"},
        {" Name of bot...", "2", " Name of bot...\t2\r\n"},
        {"Name of bot... ", "2", "Name of bot... \t2\r\n"},
        {"Kyle", "", "Kyle\t\r\n"},
        {"Kyle", "7 x", "Kyle\t7 x\r\n"},
    };
    // Each row gets a list of its own: six entries in one list would run into the limit of 4.
    for (const auto& row : accepted) {
        SCOPED_TRACE(row.name);
        AttachmentList l;
        std::string n = row.name;
        EXPECT_EQ(AddAttachment(l, n, row.level), std::nullopt);
        EXPECT_EQ(l.text, row.text);
        EXPECT_EQ(l.count, 1);
    }
}

TEST(Attachments, ClearStartsAgainAndKeepsTheNameBox) {
    AttachmentList list;
    std::string name;
    for (const char* n : {"A", "B", "C", "D"}) {
        name = n;
        AddAttachment(list, name, "1");
    }
    ClearAttachments(list);
    EXPECT_EQ(list.text, "");
    EXPECT_EQ(list.count, 0);
    // The box still holds D because the fourth entry does not empty it, and clearing touches only
    // the list.
    EXPECT_EQ(name, "D");
    name = "Jan";
    EXPECT_EQ(AddAttachment(list, name, "2"), std::nullopt);
    EXPECT_EQ(list.text, "Jan\t2\r\n");
    EXPECT_EQ(list.count, 1);
}

TEST(Attachments, LimitMessageAndNameBoxClick) {
    EXPECT_EQ(attachmentLimitMessage(), (Message{"There is a limit of 4 emotional attachments per bot!",
                                                 Icon::Information, "Warning!"}));
    // A click empties the box only when it holds the exact placeholder; a lower-case n makes it a
    // name to keep.
    for (const auto& [before, after] :
         {std::pair{"Name of bot...", ""}, std::pair{"name of bot...", "name of bot..."},
          std::pair{"Kyle", "Kyle"}, std::pair{"", ""}}) {
        std::string box = before;
        ClickAttachmentName(box);
        EXPECT_EQ(box, after);
    }
}

} // namespace
} // namespace vantrel
