#include "roster_entry.h"

#include <algorithm>

namespace vantrel {

namespace {
// The game splits an unquoted value at any byte up to a space and at every byte from 0x80 up
// (every non-ASCII character is such a byte once written), and an unquoted value that starts like
// a comment is skipped as one ("/*" even swallows the rest of the entry): such a value is quoted.
std::string rosterValue(const std::string& v) {
    const bool splits = std::any_of(v.begin(), v.end(), [](char c) {
        const auto b = static_cast<unsigned char>(c);
        return b <= 0x20 || b >= 0x80;
    });
    const bool comment = v.starts_with("//") || v.starts_with("/*");
    return splits || comment ? '"' + v + '"' : v;
}
} // namespace

std::string writeRosterEntry(const BotDefinition& d) {
    const OtherOptions& o = d.other;
    std::string s;
    // Sized once: the values are most of it.
    s.reserve(96 + 2 * d.botName.size() + o.model.size() + o.saberColourNumber.size() + o.botPath.size());
    s += "\r\n";
    s += "{\r\n";
    s += "name\t\"" + d.botName + "\"\r\n";
    s += "model\t" + rosterValue(o.model) + "\r\n";
    s += "color1\t" + o.saberColourNumber + "\r\n";
    s += "personality\t" + rosterValue(o.botPath) + "\r\n";
    s += "//" + d.botName + " - new bot! " + d.force.sideName() + " side...\r\n";
    s += "}\r\n";
    s += "\r\n";
    return s;
}

} // namespace vantrel
