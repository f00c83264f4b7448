// A real system error as Create's message shows it: in Windows' own words and the user's language.

#include "create_test_support.h"
#include "error_text.h"

#include <cstdlib>

namespace vantrel::test {
namespace {

#ifdef _WIN32
// Access denied, as Windows says it for a folder of another user, reaches Create's message decoded;
// under the French Wine locale (VANTREL_FRENCH_WINDOWS set by the test that runs it so) in French.
TEST_F(CreateFixture, AccessDeniedReadsInTheUsersLanguage) {
    FaultyFileSystem denied(Step::MakeFolder, 1, std::errc::permission_denied);
    EXPECT_EQ(create(kyleDefaults(), denied), CreateResult::Failed);
    ASSERT_EQ(messages.shown.size(), 1u);
    const std::string& text = messages.shown[0].text;
    EXPECT_EQ(text.find('/'), std::string::npos) << text; // the path in Windows' own form
    const std::string words = errorText({5, std::system_category()});
    EXPECT_EQ(text, "Could not create the folder " + shownPath(at("Kyle")) + ": " + words +
                        (words.ends_with('.') ? "" : ".") +
                        "\r\nMove the program's folder to one you can write to and create the bot again.");
    if (std::getenv("VANTREL_FRENCH_WINDOWS")) {
        EXPECT_NE(text.find(": Acc\u00e8s refus\u00e9.\r\n"), std::string::npos) << text;
    }
}
#endif

} // namespace
} // namespace vantrel::test
