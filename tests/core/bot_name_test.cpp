// The two window-side checks of the bot name, without a window: "Other options" (and Create) refuse
// only the empty name; the Other options load complains about the empty name and one space.

#include "bot_definition.h"
#include "recording_messages.h"

#include <gtest/gtest.h>

namespace vantrel {
namespace {

const Message kEnterBotName{"Enter bot name!", Icon::Critical, "Vantrel"};

TEST(BotNameChecks, WhichNamesAreComplainedAbout) {
    const struct {
        const char* name;
        bool refusedByOtherOptions;
        bool complainedAboutByTheLoad;
    } rows[] = {
        {"", true, true},        {" ", false, true},     {"  ", false, false},          {"\t", false, false},
        {" Kyle", false, false}, {"Kyle", false, false}, {"Bot name...", false, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << '"' << row.name << '"');
        EXPECT_EQ(botNameRefusal(row.name),
                  row.refusedByOtherOptions ? std::optional(kEnterBotName) : std::nullopt);
        EXPECT_EQ(loadedNameComplaint(row.name),
                  row.complainedAboutByTheLoad ? std::optional(kEnterBotName) : std::nullopt);
    }
}

} // namespace
} // namespace vantrel
