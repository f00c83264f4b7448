#pragma once
// The personality file botfiles/<name>.jkb: the text the game reads for a bot's behaviour.

#include "bot_definition.h"

#include <string>
#include <string_view>

namespace vantrel {

// The force string: "7-", the side digit, "-", then the levels in the game's power order.
std::string forceString(const ForceAllocation& force);

// Returns the whole file as UTF-8 text with CR LF line ends. Like the game's loader expects, a
// disabled side group's levels are written, and left, as 0 in the definition.
std::string writePersonalityFile(BotDefinition& definition, std::string_view contactAddress);

} // namespace vantrel
