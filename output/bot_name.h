#pragma once
// The name rules of the system the bot is written on, beyond the ones every system shares (one path
// part, no control characters): Windows cannot hold some names as a file name at all.

#include <optional>
#include <string>
#include <string_view>

namespace vantrel {

// Why Windows cannot hold the UTF-8 `name` as one file name, or nullopt when it can. The rules
// are checked on every system so that they can be tested anywhere; only Windows applies them.
std::optional<std::string> windowsNameProblem(std::string_view name);

// The refusal text for a name this system cannot hold, or nullopt.
std::optional<std::string> systemNameProblem(std::string_view name);

} // namespace vantrel
