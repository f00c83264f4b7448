#pragma once
// The system's text for an error, as UTF-8 for a message.

#include <string>
#include <system_error>

namespace vantrel {

// On Windows the text is asked for in wide characters, so that it reads right in the user's
// language whatever the ANSI code page; an errno value is shown through its Windows counterpart.
std::string errorText(const std::error_code& ec);

} // namespace vantrel
