/*
 * Builds one ordered list of a definition's text fields and hands it out in two shapes: single
 * entries for reading, and pairs that join each typed text to the string its bytes go to. Both
 * come from the same template, so captions, kinds and order agree. The results hold pointers into
 * the definitions, which must outlive them and stay in place.
 */
#include "written_fields.h"

namespace vantrel {

namespace {

// Text is const std::string or std::string, so a definition passed as const yields only pointers
// that cannot change it.
template <class Text> struct Entry {
    std::string_view caption;
    Text* text;
    FieldKind kind;
    std::size_t index;
};

// The one list of fields and captions, for a const or a changeable definition.
template <class Definition, class Text> std::vector<Entry<Text>> fieldList(Definition& d) {
    auto& o = d.other;
    using K = FieldKind;
    std::vector<Entry<Text>> f;
    f.reserve(64); // more than there are fields: the list is built without growing
    f.push_back({"Bot name", &d.botName, K::BotName, 0});
    // One index picks both caption and text, so the table and the definition's array must keep the
    // same order.
    for (std::size_t i = 0; i < kGeneralParameters.size(); ++i)
        f.push_back({kGeneralParameters[i].caption, &d.general[i], K::General, i});
    for (std::size_t i = 0; i < kWeaponWeights.size(); ++i)
        f.push_back({kWeaponWeights[i].caption, &d.weapons[i], K::Weapon, i});
    const auto other = [&](OtherField field, Text* text, FieldKind kind, std::size_t index) {
        f.push_back({otherOptionsField(field).caption, text, kind, index});
    };
    using F = OtherField;
    other(F::BotPath, &o.botPath, K::BotPath, 0);
    other(F::SaberColour, &o.saberColourNumber, K::SaberColour, 0);
    other(F::Model, &o.model, K::Model, 0);
    // The credits share one kind; the index alone tells them apart, so creatorIcq is Credit 3.
    other(F::BotNameCredit, &o.botNameCredit, K::Credit, 0);
    other(F::CreatorName, &o.creatorName, K::Credit, 1);
    other(F::CreatorEmail, &o.creatorEmail, K::Credit, 2);
    other(F::CreatorIcq, &o.creatorIcq, K::Credit, 3);
    other(F::Comment, &o.comment, K::Credit, 4);
    other(F::Attachments, &o.attachmentList, K::Attachments, 0);
    for (std::size_t i = 0; i < kChatGroups.size(); ++i)
        f.push_back({kChatGroups[i].caption, &o.chat[i], K::Chat, i});
    return f;
}

} // namespace

std::vector<Field> writtenFields(const BotDefinition& d, BotDefinition& w) {
    const auto typed = fieldList<const BotDefinition, const std::string>(d);
    const auto written = fieldList<BotDefinition, std::string>(w);
    std::vector<Field> f;
    f.reserve(typed.size());
    // Empty texts are listed too, so position i is the same field in both lists.
    for (std::size_t i = 0; i < typed.size(); ++i)
        f.push_back({typed[i].caption, typed[i].text, written[i].text, typed[i].kind, typed[i].index});
    return f;
}

std::vector<FieldText> fieldsOf(const BotDefinition& d) {
    std::vector<FieldText> f;
    for (const auto& e : fieldList<const BotDefinition, const std::string>(d))
        f.push_back({e.caption, e.text, e.kind, e.index});
    return f;
}

} // namespace vantrel
