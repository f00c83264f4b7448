#pragma once
// A multi-line box's text as the bot definition holds it: UTF-8, each paragraph or line break CR LF.
// Chat boxes can hold megabytes, so ASCII runs are narrowed many characters at a time.

#include <string>
#include <string_view>

namespace vantrel::ui {

std::string crLfUtf8(std::u16string_view text);

} // namespace vantrel::ui
