#include "personality_file.h"

namespace vantrel {

namespace {
using enum ForcePower;

// The game reads the levels in its own order, with two powers the program does not offer.
constexpr std::array<std::optional<ForcePower>, 18> kGameForceOrder = {
    Heal,    Jump,   Speed,        Push,         Pull,  Invisibility, Grip,   Lightning, Rage,
    Protect, Absorb, std::nullopt, std::nullopt, Drain, View,         Attack, Defence,   Throw,
};

class Lines {
public:
    explicit Lines(std::string& out)
        : out_(out) {}
    void line(std::string_view text = {}) {
        out_ += text;
        out_ += "\r\n";
    }
    void keyValue(std::string_view key, std::string_view value) {
        out_ += '\t';
        out_ += key;
        out_ += '\t';
        line(value);
    }
    void optionalCredit(std::string_view label, std::string_view value) {
        if (value.empty()) return;
        out_ += label;
        line(value);
    }
    // A block holding free text; the text brings its own inner line ends.
    void textBlock(std::string_view name, std::string_view text) {
        line(name);
        line("{");
        line(text);
        line("}");
    }

private:
    std::string& out_;
};

// The file's length, give or take its fixed texts: the values are most of it.
std::size_t sizeOf(const BotDefinition& d, std::string_view contactAddress) {
    const OtherOptions& o = d.other;
    std::size_t n = 2048 + 2 * d.botName.size() + contactAddress.size() + o.attachmentList.size();
    for (const auto* s : {&o.botNameCredit, &o.creatorName, &o.creatorEmail, &o.creatorIcq, &o.comment})
        n += s->size();
    for (const auto& v : d.general)
        n += v.size();
    for (const auto& v : d.weapons)
        n += v.size();
    for (const auto& c : o.chat)
        n += c.size();
    return n;
}

void clearDisabledSideLevels(ForceAllocation& force) {
    for (const auto& info : kForcePowers) {
        const bool off = (info.group == PowerGroup::LightSide && !force.lightGroupEnabled) ||
                         (info.group == PowerGroup::DarkSide && !force.darkGroupEnabled);
        if (off) force.level[index(info.power)] = 0;
    }
}
} // namespace

std::string forceString(const ForceAllocation& force) {
    std::string s = "7-" + std::to_string(force.botSide) + "-";
    for (const auto& p : kGameForceOrder)
        s += p ? static_cast<char>('0' + force.level[index(*p)]) : '0';
    return s;
}

void writePersonalityFile(BotDefinition& d, std::string_view contactAddress, std::string& out) {
    const OtherOptions& o = d.other;
    out.clear();
    out.reserve(sizeOf(d, contactAddress));
    Lines f(out);

    out += "// ";
    out += d.botName;
    f.line(" personality");
    out += "// Vantrel v1.00 by Norvik [";
    out += contactAddress;
    f.line("]");
    f.line();
    f.optionalCredit("//Bot name: ", o.botNameCredit);
    f.optionalCredit("//Created by: ", o.creatorName);
    f.optionalCredit("//E-mail: ", o.creatorEmail);
    f.optionalCredit("//ICQ: ", o.creatorIcq);
    f.optionalCredit("//Comment: ", o.comment);
    f.line();
    f.line();

    f.line("GeneralBotInfo");
    f.line("{");
    for (std::size_t i = 0; i < kGeneralParameters.size(); ++i)
        f.keyValue(kGeneralParameters[i].key, d.general[i]);
    clearDisabledSideLevels(d.force);
    f.keyValue("forceinfo", forceString(d.force));
    f.line("}");
    f.line();

    // "{" must follow the block name on the very next line, or the game skips the block.
    f.line("BotWeaponWeights");
    f.line("{");
    for (std::size_t i = 0; i < kWeaponWeights.size(); ++i)
        f.keyValue(kWeaponWeights[i].id, d.weapons[i]);
    f.line("}");
    f.line();

    f.textBlock("EmotionalAttachments", o.attachmentList);
    f.line();

    f.line("BEGIN_CHAT_GROUPS");
    f.line();
    for (std::size_t i = 0; i < kChatGroups.size(); ++i) {
        f.textBlock(kChatGroups[i].name, o.chat[i]);
        f.line();
    }
}

std::string writePersonalityFile(BotDefinition& d, std::string_view contactAddress) {
    std::string out;
    writePersonalityFile(d, contactAddress, out);
    return out;
}

} // namespace vantrel
