#pragma once
// The roster entry scripts/<name>.bot: how the game lists the bot and finds its personality.

#include "bot_definition.h"

#include <string>

namespace vantrel {

// The nine lines with CR LF line ends, in the bytes of `definition`, which holds its texts in
// Windows-1252 already (Create encodes them first).
std::string writeRosterEntry(const BotDefinition& definition);

} // namespace vantrel
