#include "game_check.h"

#include "game_check_parts.h"

#include <array>

namespace vantrel {

namespace {

// The rooms in the order of what they read in the two files: the personality file's top and key
// values, its attachments, its chat, then the names and the roster entry.
using Room = std::span<const check::Rule> (*)();
constexpr auto kRooms = std::to_array<Room>({
    &check::keyValueRules,
    &check::attachmentRules,
    &check::chatRules,
    &check::nameRules,
});

} // namespace

std::optional<Message> gameMisreads(const BotDefinition& written, std::string_view personality,
                                    std::string_view roster) {
    const check::BotFiles bot(written, personality, roster);
    for (const Room room : kRooms)
        for (const check::Rule rule : room())
            if (auto m = rule(bot)) return m;
    return std::nullopt;
}

} // namespace vantrel
