// The name rules shared by every system, and the Windows rules checked everywhere so that they are
// tested everywhere.

#include "file_names.h"

#include <algorithm>
#include <cctype>

namespace vantrel {

namespace {

constexpr std::string_view kForbidden = "<>:\"|?*";
constexpr std::string_view kIntro = "The bot name cannot be a file name on Windows: ";

// A device name takes the name over whatever follows its first dot ("CON.jkb" is the console too),
// in any letter case and with spaces before that dot.
bool isDeviceName(std::string_view name) {
    std::string base(name.substr(0, name.find('.')));
    while (!base.empty() && base.back() == ' ')
        base.pop_back();
    std::transform(base.begin(), base.end(), base.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    for (std::string_view device : {"CON", "PRN", "AUX", "NUL"})
        if (base == device) return true;
    if (base.size() < 4 || (base.compare(0, 3, "COM") != 0 && base.compare(0, 3, "LPT") != 0)) return false;
    const std::string_view number = std::string_view(base).substr(3);
    if (number.size() == 1) return number[0] >= '1' && number[0] <= '9';
    // The superscript digits one, two and three (UTF-8) count as digits too.
    return number == "\u00B9" || number == "\u00B2" || number == "\u00B3";
}

} // namespace

std::optional<std::string> windowsNameProblem(std::string_view name) {
    if (const auto at = name.find_first_of(kForbidden); at != std::string_view::npos)
        return std::string(kIntro) + "it holds \"" + name[at] +
               "\", and Windows file names cannot hold any of < > : \" | ? *.";
    if (!name.empty() && (name.back() == ' ' || name.back() == '.'))
        return std::string(kIntro) + "Windows drops a space or a dot at the end of a file name, so the name "
                                     "must not end in one.";
    if (isDeviceName(name))
        return std::string(kIntro) + "\"" + std::string(name) +
               "\" is a device name (CON, PRN, AUX, NUL, COM1 to COM9, LPT1 to LPT9), with or without an "
               "extension.";
    return std::nullopt;
}

std::optional<std::string> nameLengthProblem(std::string_view name, std::string_view longestEnding) {
    const std::size_t length = storedLength(name);
    const std::size_t room = kMaxFileName - storedLength(longestEnding);
    if (length <= room) return std::nullopt;
    return "The bot name takes " + std::to_string(length) + " " + std::string(storedUnit()) +
           " on this system, and at most " + std::to_string(room) +
           " fit in its file names (a file name takes " + std::to_string(kMaxFileName) + ", with \"" +
           std::string(longestEnding) +
           "\", the longest ending Create gives the name). Shorten the name and create the bot again.";
}

} // namespace vantrel
