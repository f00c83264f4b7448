// The file names of POSIX systems: bytes, and only the rules every system shares.

#include "file_names.h"

namespace vantrel {

std::size_t storedLength(std::string_view text) {
    return text.size();
}

std::string_view storedUnit() {
    return "bytes of UTF-8";
}

std::size_t maxPathLength() {
    return 4095; // PATH_MAX, its end byte not counted
}

std::optional<std::string> systemNameProblem(std::string_view) {
    return std::nullopt;
}

} // namespace vantrel
