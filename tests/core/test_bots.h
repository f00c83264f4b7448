#pragma once
// The bots the expected files under tests/data describe, and the contact address written into them.

#include "attachments_chat.h"
#include "bot_definition.h"

#include <string>
#include <string_view>

namespace vantrel::test {

inline constexpr std::string_view kContact = "norvik@example.org";

inline BotDefinition kyleDefaults() {
    return BotDefinition::defaults("Kyle");
}

// The typical road: Dark, Grip at its third level, a blue saber, the attachment Jan at level 2.
inline BotDefinition kyleRoad() {
    auto d = BotDefinition::defaults("Kyle");
    SelectBotSide(d.force, BotSide::Dark);
    ChooseForceLevel(d.force, ForcePower::Grip, 3);
    d.other.saberColourNumber = std::string(findSaberColour("Blue")->number);
    AttachmentList list;
    std::string name = "Jan";
    AddAttachment(list, name, kDefaultAttachmentLevel);
    d.other.attachmentList = list.text;
    return d;
}

} // namespace vantrel::test
