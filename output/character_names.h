#pragma once
// How a message shows one character to a player: a visible one in quotes, one that shows as nothing
// or merges with its neighbour (a control, a blank other than the space, a combining mark) by its
// Unicode name and number, since quotes around it would look empty.

#include <string>
#include <string_view>

namespace vantrel {

// The first character of the UTF-8 text, as a message shows it: "é", or NO-BREAK SPACE (U+00A0).
std::string shownCharacter(std::string_view utf8);
// The same for one byte of the game's files (Windows-1252).
std::string shownFileCharacter(char byte);

} // namespace vantrel
