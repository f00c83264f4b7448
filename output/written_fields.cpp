#include "written_fields.h"

#include <utility>

namespace vantrel {

namespace {

// The one list of fields and captions, for a const or a changeable definition.
template <class Definition, class Text>
std::vector<std::pair<std::string_view, Text*>> fieldsOf(Definition& d) {
    auto& o = d.other;
    std::vector<std::pair<std::string_view, Text*>> f;
    f.reserve(64); // more than there are fields: the list is built without growing
    f.emplace_back("Bot name", &d.botName);
    for (std::size_t i = 0; i < kGeneralParameters.size(); ++i)
        f.emplace_back(kGeneralParameters[i].caption, &d.general[i]);
    for (std::size_t i = 0; i < kWeaponWeights.size(); ++i)
        f.emplace_back(kWeaponWeights[i].caption, &d.weapons[i]);
    f.insert(f.end(), {{"Bot path", &o.botPath},
                       {"Sabre Color", &o.saberColourNumber},
                       {"Model", &o.model},
                       {"Name", &o.botNameCredit},
                       {"Created by", &o.creatorName},
                       {"E-mail", &o.creatorEmail},
                       {"ICQ", &o.creatorIcq},
                       {"About bot", &o.comment},
                       {"Emotional attachment...", &o.attachmentList}});
    for (std::size_t i = 0; i < kChatGroups.size(); ++i)
        f.emplace_back(kChatGroups[i].caption, &o.chat[i]);
    return f;
}

} // namespace

std::vector<Field> writtenFields(const BotDefinition& d, BotDefinition& w) {
    const auto typed = fieldsOf<const BotDefinition, const std::string>(d);
    const auto written = fieldsOf<BotDefinition, std::string>(w);
    std::vector<Field> f;
    f.reserve(typed.size());
    for (std::size_t i = 0; i < typed.size(); ++i)
        f.push_back({typed[i].first, typed[i].second, written[i].second});
    return f;
}

std::string_view captionOf(const BotDefinition& d, const std::string& field) {
    for (const auto& [caption, text] : fieldsOf<const BotDefinition, const std::string>(d))
        if (text == &field) return caption;
    return {};
}

} // namespace vantrel
