#pragma once
// Every text field the two files hold, with the caption the window shows for it: Create encodes each
// of them once, and its messages name a field by that caption.

#include "bot_definition.h"

#include <string>
#include <string_view>
#include <vector>

namespace vantrel {

// A written field, the caption the window shows for it, and where its bytes go.
struct Field {
    std::string_view caption;
    const std::string* typed;
    std::string* written;
};

// Every field of `typed`, paired with the same field of `written`.
std::vector<Field> writtenFields(const BotDefinition& typed, BotDefinition& written);

// The caption of a text field of `d` (`field` must be one of its members), empty for anything else.
std::string_view captionOf(const BotDefinition& d, const std::string& field);

} // namespace vantrel
