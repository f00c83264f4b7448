#include "personality_file.h"

#include <cstring>

namespace vantrel {

namespace {
using enum ForcePower;

// The game reads the levels in its own order, with two powers the program does not offer.
constexpr std::array<std::optional<ForcePower>, 18> kGameForceOrder = {
    Heal,    Jump,   Speed,        Push,         Pull,  Invisibility, Grip,   Lightning, Rage,
    Protect, Absorb, std::nullopt, std::nullopt, Drain, View,         Attack, Defence,   Throw,
};

// The file's text as pieces handed to `put`: run once to count the bytes and once to copy them
// into a buffer of exactly that size.
template <class Put> class Lines {
public:
    explicit Lines(Put& put)
        : put_(put) {}
    void line(std::string_view text = {}) {
        put_(text);
        put_("\r\n");
    }
    void keyValue(std::string_view key, std::string_view value) {
        put_("\t");
        put_(key);
        put_("\t");
        line(value);
    }
    void optionalCredit(std::string_view label, std::string_view value) {
        if (value.empty()) return;
        put_(label);
        line(value);
    }
    // A block holding free text; the text brings its own inner line ends.
    void textBlock(std::string_view name, std::string_view text) {
        line(name);
        line("{");
        line(text);
        line("}");
    }
    void put(std::string_view text) { put_(text); }

private:
    Put& put_;
};

template <class Put>
void layout(const BotDefinition& d, std::string_view contactAddress, std::string_view force, Put& put) {
    const OtherOptions& o = d.other;
    Lines<Put> f(put);
    f.put("// ");
    f.put(d.botName);
    f.line(" personality");
    f.put("// Vantrel v1.00 by Norvik [");
    f.put(contactAddress);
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
    f.keyValue("forceinfo", force);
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

void clearDisabledSideLevels(ForceAllocation& force) {
    for (const auto& info : kForcePowers) {
        const bool off = (info.group == PowerGroup::LightSide && !force.lightGroupEnabled) ||
                         (info.group == PowerGroup::DarkSide && !force.darkGroupEnabled);
        if (off) force.level[index(info.power)] = 0;
    }
}

// The bytes of the file, counted piece by piece without composing it.
std::size_t countedSize(const BotDefinition& d, std::string_view contactAddress, std::string_view force) {
    std::size_t size = 0;
    auto count = [&size](std::string_view piece) { size += piece.size(); };
    layout(d, contactAddress, force, count);
    return size;
}

} // namespace

std::string forceString(const ForceAllocation& force) {
    std::string s = "7-" + std::to_string(force.botSide) + "-";
    for (const auto& p : kGameForceOrder)
        s += p ? static_cast<char>('0' + force.level[index(*p)]) : '0';
    return s;
}

std::size_t personalityFileSize(const BotDefinition& d, std::string_view contactAddress) {
    // Clearing a disabled side group changes digits of the force string, never its length.
    return countedSize(d, contactAddress, forceString(d.force));
}

void writePersonalityFile(BotDefinition& d, std::string_view contactAddress, std::string& out) {
    clearDisabledSideLevels(d.force);
    const std::string force = forceString(d.force);
    // A kept buffer of this size (the same bot's last file) is sized at no cost.
    out.resize(countedSize(d, contactAddress, force));
    char* at = out.data();
    auto copy = [&at](std::string_view piece) {
        if (piece.empty()) return; // an empty line's view may hold no pointer at all
        std::memcpy(at, piece.data(), piece.size());
        at += piece.size();
    };
    layout(d, contactAddress, force, copy);
}

std::string writePersonalityFile(BotDefinition& d, std::string_view contactAddress) {
    std::string out;
    writePersonalityFile(d, contactAddress, out);
    return out;
}

} // namespace vantrel
