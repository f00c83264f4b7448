#pragma once
// Create reads the two files it is about to write as the game would read them, and refuses a bot the
// game would not read, say or load as typed: a value cut, dropped or merged, a block, chat group,
// line or file ignored, a chat line said otherwise or never, a file the engine will not open, or a
// value that overruns one of the game's fixed buffers. Each rule is one small function with its
// message, in the order of what it reads in the files; messages speak of characters and name the
// window's captions.

#include "bot_definition.h"
#include "message.h"

#include <cstddef>
#include <optional>
#include <string_view>

namespace vantrel {

// `written` holds every text field as the files hold it (Windows-1252), `personality` and `roster`
// the bytes of the two files made from it. Returns the critical message for the first problem, in
// the order of the fields in the files; nullopt when the game reads back every value as typed. What
// the game skips by the user's own choice (all chat, with chat ability read as 0) is no difference.
std::optional<Message> gameMisreads(const BotDefinition& written, std::string_view personality,
                                    std::string_view roster);

// The first problem when the personality file will be `personalitySize` bytes, which the size alone
// decides: the game refuses a file that large before reading any of it, and that is the first problem
// gameMisreads finds, with the same message. Known before the file is composed.
std::optional<Message> personalityFileRefused(const BotDefinition& written, std::size_t personalitySize);

// Why the game would never load a bot of this name (UTF-8, as typed), or nullopt: the engine opens
// no path holding "..", "::" or "q3key", and finds no name beyond ASCII in an archive.
std::optional<Message> botNameRefusedByGame(std::string_view name);

// The points box counts Saber Attack and Defence level 1 as free, the game charges them a point
// each: with 0 or 1 left the bot costs more than any server gives.
std::optional<Message> forceBudgetRefused(int pointsLeft);

} // namespace vantrel
