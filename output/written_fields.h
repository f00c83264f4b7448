#pragma once
// Every text field the two files hold, with the caption the window shows for it: Create encodes each
// of them once, and its messages name a field by that caption.

#include "bot_definition.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel {

// What a field is to the files: the rules of the game's reading go by this, never by the field.
enum class FieldKind { BotName, General, Weapon, BotPath, SaberColour, Model, Credit, Attachments, Chat };

// A written field, the caption the window shows for it, and where its bytes go.
struct Field {
    std::string_view caption;
    const std::string* typed;
    std::string* written;
    FieldKind kind;
    std::size_t index; // within its kind: the general parameter, weapon or chat group it is
};

// One field of a definition to read.
struct FieldText {
    std::string_view caption;
    const std::string* text;
    FieldKind kind;
    std::size_t index;
};

// Every field of `typed`, paired with the same field of `written`.
std::vector<Field> writtenFields(const BotDefinition& typed, BotDefinition& written);
// Every field of `d`, in the same order.
std::vector<FieldText> fieldsOf(const BotDefinition& d);

} // namespace vantrel
