// A real system error as Create's message shows it: in Windows' own words and the user's language.

#include "create_test_support.h"
#include "error_text.h"

#include <cstdlib>

namespace vantrel::test {
namespace {

#ifdef _WIN32
// A real access-denied error from Windows reaches Create's message decoded; under the French Wine
// locale (VANTREL_FRENCH_WINDOWS set by the test that runs it so) in French.
TEST_F(CreateFixture, AccessDeniedReadsInTheUsersLanguage) {
    // A folder where the lock file goes, which Windows refuses to open as a file: access denied, and
    // no other Create holds the lock.
    fs::create_directories(at("Kyle/.vantrel-create.lock"));
    EXPECT_EQ(create(kyleDefaults()), CreateResult::Failed);
    ASSERT_EQ(messages.shown.size(), 1u);
    const std::string& text = messages.shown[0].text;
    EXPECT_EQ(text.find('/'), std::string::npos) << text; // the path in Windows' own form
    EXPECT_EQ(text, "Could not lock the folder " + shownPath(at("Kyle")) + ": " +
                        errorText({5, std::system_category()}));
    if (std::getenv("VANTREL_FRENCH_WINDOWS")) {
        EXPECT_TRUE(text.ends_with(": Acc\u00e8s refus\u00e9.")) << text;
    }
}
#endif

} // namespace
} // namespace vantrel::test
