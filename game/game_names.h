#pragma once
// What the other players receive: the in-game name the game makes from a roster name, the strings
// the network carries to them, and the chat line their screens keep. Raw bytes (Windows-1252).

#include <cstddef>
#include <string>
#include <string_view>

namespace vantrel::game {

// The longest in-game name, colour codes included.
inline constexpr std::size_t kNetNameMax = 35;
// What a name left with no character but colour codes becomes.
inline constexpr std::string_view kNamelessName = "Padawan";
// The most blanks in a row a name keeps.
inline constexpr std::size_t kNameBlanksMax = 3;

// Whether "^" followed by `c` is black, which the game removes from names.
bool isBlackColour(char c);
// The in-game name: leading blanks dropped, black colour codes and a "^" at the end removed, a fourth
// blank in a row and the rest of its run dropped, cut at 35 bytes, "Padawan" when only colour codes
// are left.
std::string cleanedName(std::string_view name);

// A string as the network hands it to a client: every byte from 0x80 up and every "%" as ".".
std::string sentString(std::string_view s);
// A "%" or a byte from 0x80 up, which the network sends as "."; npos when none.
std::size_t firstDotted(std::string_view s);

// A chat line reaches the screens as name + "^7" + one byte + ": ^2" + line, of which a client keeps
// 149 bytes and drops the one byte: the name and the line together keep 142.
inline constexpr std::size_t kScreenLineMax = 149 - 2 - 1 - 4;

// The longest team the console's addbot takes, which the userinfo holds.
inline constexpr std::string_view kLongestTeam = "spectator";

} // namespace vantrel::game
