// System error texts as Create's messages show them: readable UTF-8 in the system's own words, on
// Windows in the user's language.

#include "error_text.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace vantrel {
namespace {

// Well-formed UTF-8 (overlong forms aside), as a message box needs it.
bool isUtf8(std::string_view s) {
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        const std::size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (n == 0 || i + n > s.size()) return false;
        for (std::size_t k = 1; k < n; ++k)
            if ((static_cast<unsigned char>(s[i + k]) >> 6) != 2) return false;
        i += n;
    }
    return true;
}

TEST(ErrorText, OneReadableLineInTheSystemsWords) {
    using enum std::errc;
    for (const std::errc e : {permission_denied, no_space_on_device, file_exists, no_such_file_or_directory,
                              read_only_file_system, filename_too_long, is_a_directory, io_error,
                              resource_unavailable_try_again, too_many_files_open}) {
        const std::string text = errorText(std::make_error_code(e));
        SCOPED_TRACE(text);
        EXPECT_FALSE(text.empty());
        EXPECT_TRUE(isUtf8(text));
        EXPECT_EQ(text.find_first_of("\r\n"), std::string::npos);
        EXPECT_NE(text.back(), ' ');
#ifndef _WIN32
        EXPECT_EQ(text, std::make_error_code(e).message());
#endif
    }
#ifdef _WIN32
    // An errno value reads as Windows' own text for the same error (5: ERROR_ACCESS_DENIED).
    EXPECT_EQ(errorText(std::make_error_code(std::errc::permission_denied)),
              errorText({5, std::system_category()}));
    // A file another program holds open (32: ERROR_SHARING_VIOLATION) comes as "try again".
    EXPECT_EQ(errorText(std::make_error_code(std::errc::resource_unavailable_try_again)),
              errorText({32, std::system_category()}));
#endif
}

} // namespace
} // namespace vantrel
