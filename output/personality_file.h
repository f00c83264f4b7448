#pragma once
// The personality file botfiles/<name>.jkb: the text the game reads for a bot's behaviour.

#include "bot_definition.h"

#include <string>
#include <string_view>

namespace vantrel {

// The force string: "7-", the side digit, "-", then the levels in the game's power order.
std::string forceString(const ForceAllocation& force);

// The exact size of the file writePersonalityFile writes for `definition`, counted from the fields'
// sizes as the writer counts them to size its buffer: known without composing the file.
std::size_t personalityFileSize(const BotDefinition& definition, std::string_view contactAddress);

// Writes the whole file, CR LF line ends, into `out`, which it empties first and sizes once; a caller
// that keeps `out` reuses its memory. The bytes are the fields' own: the Create command hands in
// fields already in Windows-1252. Like the game's loader expects, a disabled side group's levels are
// written, and left, as 0 in the definition.
void writePersonalityFile(BotDefinition& definition, std::string_view contactAddress, std::string& out);
// The same into a new string.
std::string writePersonalityFile(BotDefinition& definition, std::string_view contactAddress);

} // namespace vantrel
