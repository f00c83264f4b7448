/*
 * Turns a roster name into its in-game form, and replaces or locates the bytes the network alters;
 * no state is shared.
 */
#include "game_names.h"

namespace vantrel::game {

// Characters eight apart share an index, so "^8" and "^@" are black just as "^0" is.
bool isBlackColour(char c) {
    // The colour index is (c - '0') & 7, c taken as a signed char.
    return ((static_cast<signed char>(c) - '0') & 7) == 0;
}

std::string cleanedName(std::string_view in) {
    std::string out;
    std::size_t visible = 0, blanks = 0;
    for (std::size_t i = 0; i < in.size() && in[i] != '\0'; ++i) {
        const char c = in[i];
        if (out.empty() && c == ' ') continue;
        if (c == '^') {
            if (i + 1 >= in.size() || in[i + 1] == '\0') break; // a "^" at the end is no colour
            if (isBlackColour(in[++i])) continue;
            // A code is kept whole or not at all: at 34 bytes it would make 36, so the name ends
            // there.
            if (out.size() + 2 > kNetNameMax) break;
            out += c;
            out += in[i];
            continue;
        }
        // Colour codes do not reset the run: "a", two blanks, "^1" and two more keep three blanks.
        blanks = c == ' ' ? blanks + 1 : 0;
        if (blanks > kNameBlanksMax) continue;
        if (out.size() + 1 > kNetNameMax) break;
        out += c;
        ++visible;
    }
    return visible == 0 ? std::string(kNamelessName) : out;
}

std::string sentString(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c == '%' || static_cast<unsigned char>(c) > 127) c = '.';
    return out;
}

// Must test the same bytes as sentString, so that npos means the string arrives unchanged.
std::size_t firstDotted(std::string_view s) {
    for (std::size_t i = 0; i < s.size(); ++i)
        if (s[i] == '%' || static_cast<unsigned char>(s[i]) > 127) return i;
    return std::string_view::npos;
}

} // namespace vantrel::game
