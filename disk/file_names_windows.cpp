// The file names of Windows: UTF-16 code units, and the names it cannot hold.

#include "file_names.h"

namespace vantrel {

std::size_t storedLength(std::string_view text) {
    // Each UTF-8 lead byte starts one character; four-byte ones take two UTF-16 units.
    std::size_t units = 0;
    for (const char c : text) {
        const auto b = static_cast<unsigned char>(c);
        if ((b & 0xC0) != 0x80) ++units;
        if (b >= 0xF0) ++units;
    }
    return units;
}

std::string_view storedUnit() {
    return "UTF-16 code units";
}

std::size_t maxPathLength() {
    return 32767 - 4; // the long form's limit, without its \\?\ prefix
}

std::optional<std::string> systemNameProblem(std::string_view name) {
    // A root name or root directory needs ":" or a leading separator ("Z:Kyle", "\\server"), which
    // these rules and the shared ones refuse, so the name stays one part of the bot's paths.
    return windowsNameProblem(name);
}

} // namespace vantrel
