// Error texts on POSIX systems: the C library's, which already come in the locale's UTF-8.

#include "error_text.h"

namespace vantrel {

std::string errorText(const std::error_code& ec) {
    return ec.message();
}

} // namespace vantrel
