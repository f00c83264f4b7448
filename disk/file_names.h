#pragma once
// The name rules of the system the bot is written on, beyond the ones every system shares (one path
// part, no control characters): Windows cannot hold some names as a file name at all.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace vantrel {

// Why Windows cannot hold the UTF-8 `name` as one file name, or nullopt when it can. The rules
// are checked on every system so that they can be tested anywhere; only Windows applies them.
std::optional<std::string> windowsNameProblem(std::string_view name);

// The refusal text for a name this system cannot hold, or nullopt.
std::optional<std::string> systemNameProblem(std::string_view name);

// The longest file name the systems the program runs on take, in the units they store names in.
inline constexpr std::size_t kMaxFileName = 255;

// How long the UTF-8 `text` is as this system stores a file name: UTF-8 bytes on Linux, UTF-16 code
// units on Windows; and the name of that unit ("bytes of UTF-8", "UTF-16 code units").
std::size_t storedLength(std::string_view text);
std::string_view storedUnit();

// The longest path this system takes, in the same units.
std::size_t maxPathLength();

// The refusal text for a name whose longest file, the name with `longestEnding` after it, is longer
// than a file name on this system can be, or nullopt.
std::optional<std::string> nameLengthProblem(std::string_view name, std::string_view longestEnding);

} // namespace vantrel
