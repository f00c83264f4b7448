#pragma once
// The roster entry scripts/<name>.bot: how the game lists the bot and finds its personality.

#include "bot_definition.h"

#include <string>

namespace vantrel {

// Returns the nine lines as UTF-8 text with CR LF line ends.
std::string writeRosterEntry(const BotDefinition& definition);

} // namespace vantrel
