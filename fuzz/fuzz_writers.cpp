// A random bot through both writers. Always: no crash, the line structure the fields allow, and a
// Windows-1252 text whenever every field has one. Then the game's reading must give back every value
// that the game can represent at all; which values those are is decided here from the fields alone.

#include "fuzz_input.h"

#include "bot_definition.h"
#include "game_reader.h"
#include "personality_file.h"
#include "roster_entry.h"
#include "windows1252.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

using namespace vantrel;
namespace g = vantrel::game;

namespace {

struct Added {
    std::string name, level;
};

std::size_t countOf(std::string_view s, std::string_view what) {
    std::size_t n = 0;
    for (std::size_t p = s.find(what); p != std::string_view::npos; p = s.find(what, p + what.size()))
        ++n;
    return n;
}

// CR not followed by LF, and LF not after CR.
std::size_t loneBreaks(std::string_view s) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\r' && (i + 1 == s.size() || s[i + 1] != '\n')) ++n;
        if (s[i] == '\n' && (i == 0 || s[i - 1] != '\r')) ++n;
    }
    return n;
}

bool has(std::string_view s, std::string_view any) {
    return s.find_first_of(any) != std::string_view::npos;
}
bool contains(std::string_view s, std::string_view what) {
    return s.find(what) != std::string_view::npos;
}
const std::string_view kNul("\0", 1);

// A general value or weight the game reads back whole from its line: nothing that ends or splits the
// line, starts a comment or moves a block's end.
bool plainValue(std::string_view v) {
    return !v.empty() && !has(v, std::string_view("\0\t \r\n{}", 7)) && !contains(v, "//");
}

// The game's atoi: bytes up to a blank skipped as signed chars (so every byte from 0x80 too), a
// sign, digits, wrapping at 32 bits.
long cInt(const std::string& s) {
    std::size_t i = 0;
    while (i < s.size() && s[i] != '\0' && static_cast<signed char>(s[i]) <= ' ')
        ++i;
    const bool minus = i < s.size() && s[i] == '-';
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) ++i;
    std::uint32_t v = 0;
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i)
        v = v * 10u + static_cast<std::uint32_t>(s[i] - '0');
    return static_cast<std::int32_t>(minus ? 0u - v : v);
}

// The expected lines of a chat group: the text plus the writer's CR LF, CR and TAB dropped.
std::vector<std::string> expectedChat(std::string text) {
    text += "\r\n";
    std::vector<std::string> lines;
    std::string line;
    for (const char c : text) {
        if (c == '\r' || c == '\t') continue;
        if (c == '\n') {
            lines.push_back(line);
            line.clear();
        } else {
            line += c;
        }
    }
    return lines;
}

// What the game keeps of a roster value, or nullopt when the game drops it (or, for a value the
// writer never quotes, when it may split or read as a comment). However the writer quotes the
// rest, each must come back whole.
std::optional<std::string> rosterExpectation(std::string_view v, bool neverQuoted = false) {
    if (v.empty()) return "<NULL>";
    if (has(v, std::string_view("\0\"\\;", 4))) return std::nullopt;
    if (neverQuoted && (v.starts_with("//") || v.starts_with("/*"))) return std::nullopt;
    return std::string(v);
}

bool splitsUnquoted(std::string_view v) {
    return std::any_of(v.begin(), v.end(), [](char c) {
        const auto b = static_cast<unsigned char>(c);
        return b <= 0x20 || b >= 0x80;
    });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Input in(data, size);
    BotDefinition d = BotDefinition::defaults(in.text(40));
    if (in.flag()) d.other = OtherOptions::loadedFor(in.text(40));
    for (auto& v : d.general)
        if (in.flag()) v = in.text(in.flag() ? 12 : 600);
    for (auto& v : d.weapons)
        if (in.flag()) v = in.text(8);

    // The force levels only ever change through the real operations, however odd the order.
    for (int n = in.below(24); n > 0; --n) {
        const auto power = static_cast<ForcePower>(in.below(static_cast<int>(kPowerCount)));
        switch (in.below(4)) {
        case 0:
        case 1:
            ChooseForceLevel(d.force, power, in.below(5));
            break;
        case 2:
            ResetForcePower(d.force, power);
            break;
        default:
            SelectBotSide(d.force, in.flag() ? BotSide::Light : BotSide::Dark);
            break;
        }
    }

    OtherOptions& o = d.other;
    std::string* const plain[] = {&o.botPath,     &o.saberColourNumber, &o.model,      &o.botNameCredit,
                                  &o.creatorName, &o.creatorEmail,      &o.creatorIcq, &o.comment};
    for (std::string* v : plain)
        if (in.flag()) *v = in.text(60);

    AttachmentList list;
    std::string nameBox(kAttachmentNamePlaceholder);
    std::vector<Added> added;
    for (int n = in.below(8); n > 0; --n) {
        if (in.below(6) == 0) {
            ClearAttachments(list);
            added.clear();
            continue;
        }
        if (in.flag()) nameBox = in.text(20);
        const std::string name = nameBox,
                          level = in.flag() ? in.text(6) : std::string(kDefaultAttachmentLevel);
        if (!AddAttachment(list, nameBox, level)) added.push_back({name, level});
    }
    o.attachmentList = list.text;

    for (auto& chat : o.chat)
        if (in.flag()) chat = in.text(in.flag() ? 200 : 16000);
    const std::string contact = in.flag() ? in.text(30) : "someone@example.org";

    // Every field the personality file holds, in file order.
    std::vector<const std::string*> fields = {&d.botName,      &o.botNameCredit, &o.creatorName,
                                              &o.creatorEmail, &o.creatorIcq,    &o.comment};
    for (const auto& v : d.general)
        fields.push_back(&v);
    for (const auto& v : d.weapons)
        fields.push_back(&v);
    fields.push_back(&o.attachmentList);
    for (const auto& v : o.chat)
        fields.push_back(&v);

    const std::string personality = writePersonalityFile(d, contact);
    const std::string roster = writeRosterEntry(d);
    fuzz::checkContext() = personality;

    // The written levels are the real ones, and a disabled side group holds none.
    for (const auto& info : kForcePowers) {
        const int level = d.force.level[index(info.power)];
        FUZZ_CHECK(level >= 0 && level <= 3);
        if (info.group == PowerGroup::LightSide && !d.force.lightGroupEnabled) FUZZ_CHECK(level == 0);
        if (info.group == PowerGroup::DarkSide && !d.force.darkGroupEnabled) FUZZ_CHECK(level == 0);
    }

    // Line structure: every line of the layout ends with CR LF; only the fields add line breaks,
    // lone ones included.
    std::size_t credits = 0, fieldPairs = 0, fieldLone = 0;
    for (const std::string* v :
         {&o.botNameCredit, &o.creatorName, &o.creatorEmail, &o.creatorIcq, &o.comment})
        credits += !v->empty();
    for (const std::string* v : fields) {
        fieldPairs += countOf(*v, "\r\n");
        fieldLone += loneBreaks(*v);
    }
    FUZZ_CHECK(personality.ends_with("\r\n"));
    FUZZ_CHECK(countOf(personality, "\r\n") == 90 + credits + fieldPairs + countOf(contact, "\r\n"));
    FUZZ_CHECK(loneBreaks(personality) == fieldLone + loneBreaks(contact));
    FUZZ_CHECK(personality.starts_with("// " + d.botName + " personality\r\n"));

    const std::string* const rosterFields[] = {&d.botName, &d.botName, &o.model, &o.saberColourNumber,
                                               &o.botPath};
    std::size_t rosterPairs = 0, rosterLone = 0;
    for (const std::string* v : rosterFields) {
        rosterPairs += countOf(*v, "\r\n");
        rosterLone += loneBreaks(*v);
    }
    fuzz::checkContext() = roster;
    FUZZ_CHECK(roster.ends_with("\r\n"));
    FUZZ_CHECK(countOf(roster, "\r\n") == 9 + rosterPairs);
    FUZZ_CHECK(loneBreaks(roster) == rosterLone);

    // Windows-1252 exactly when every field has it.
    const auto encode = [](const std::string* v) { return toWindows1252(*v).has_value(); };
    const bool personalityEncodes =
        toWindows1252(contact) && std::all_of(fields.begin(), fields.end(), encode);
    const bool rosterEncodes = std::all_of(std::begin(rosterFields), std::end(rosterFields), encode);
    const auto p1252 = toWindows1252(personality);
    const auto r1252 = toWindows1252(roster);
    FUZZ_CHECK(p1252.has_value() == personalityEncodes);
    FUZZ_CHECK(r1252.has_value() == rosterEncodes);
    if (!p1252 || !r1252) return 0;
    const auto cp = [](const std::string& s) { return *toWindows1252(s); };

    // What the game gets. A NUL anywhere ends the text early; skip such files.
    bool nul = contains(contact, kNul);
    for (const std::string* v : fields)
        nul = nul || contains(*v, kNul);
    fuzz::checkContext() = *p1252;
    const g::Personality p = g::readPersonality(*p1252);
    FUZZ_CHECK(p.loaded == (p1252->size() < g::kPersonalityLimit));
    if (p.loaded && !nul) {
        // The blocks' names need an LF before them: a header without one cannot fake a block.
        bool header = !has(contact, "\n");
        for (const std::string* v :
             {&d.botName, &o.botNameCredit, &o.creatorName, &o.creatorEmail, &o.creatorIcq, &o.comment})
            header = header && !has(*v, "\n");
        bool generalBraces = false;
        for (const auto& v : d.general)
            generalBraces = generalBraces || has(v, "{}");
        const auto inGeneral = [&](std::string_view what, const std::string* except) {
            return std::any_of(d.general.begin(), d.general.end(),
                               [&](const std::string& v) { return &v != except && contains(v, what); });
        };
        if (header) FUZZ_CHECK(p.generalFound);
        if (header && !generalBraces) {
            for (std::size_t i = 0; i < g::kGeneralKeys.size(); ++i) {
                const auto key = g::kGeneralKeys[i];
                if (!plainValue(d.general[i]) || inGeneral(key, &d.general[i])) continue;
                FUZZ_CHECK(p.general.count(key) && p.general.at(std::string(key)) == cp(d.general[i]) + "\r");
            }
            if (!inGeneral("forceinfo", nullptr)) {
                const std::string force = p.forceinfo().value();
                FUZZ_CHECK(g::forceSide(force) == d.force.botSide);
                // The game's order, mapped to the program's powers by hand.
                using enum ForcePower;
                const std::optional<ForcePower> game[18] = {
                    Heal,         Jump,      Speed, Push,    Pull,    Invisibility,
                    Grip,         Lightning, Rage,  Protect, Absorb,  std::nullopt,
                    std::nullopt, Drain,     View,  Attack,  Defence, Throw,
                };
                std::string expected = "7-" + std::to_string(d.force.botSide) + "-";
                for (const auto& power : game)
                    expected += static_cast<char>('0' + (power ? d.force.level[index(*power)] : 0));
                FUZZ_CHECK(force == expected + "\r");
                for (int i = 0; i < 18; ++i)
                    FUZZ_CHECK(g::forceLevel(force, static_cast<g::GamePower>(i)) ==
                               (game[i] ? d.force.level[index(*game[i])] : 0));
            }
        }

        // Nothing before the weights can fake their block when it names it nowhere.
        const bool weightsAlone = header && !inGeneral("BotWeaponWeights", nullptr);
        if (weightsAlone) FUZZ_CHECK(p.weaponsFound || !p.generalFound);
        bool weaponBraces = false;
        for (const auto& v : d.weapons)
            weaponBraces = weaponBraces || has(v, "{}");
        if (weightsAlone && p.generalFound && !weaponBraces) {
            for (std::size_t i = 0; i < g::kWeaponIds.size(); ++i) {
                const auto id = g::kWeaponIds[i];
                const bool elsewhere =
                    std::any_of(d.weapons.begin(), d.weapons.end(),
                                [&](const std::string& v) { return &v != &d.weapons[i] && contains(v, id); });
                if (!plainValue(d.weapons[i]) || elsewhere) continue;
                FUZZ_CHECK(p.weapons.count(id) && p.weapons.at(std::string(id)) == cp(d.weapons[i]) + "\r");
            }
        }

        bool weaponsName = false;
        for (const auto& v : d.weapons)
            weaponsName = weaponsName || contains(v, "EmotionalAttachments");
        const bool attachmentsAlone = weightsAlone && !inGeneral("EmotionalAttachments", nullptr) &&
                                      !weaponsName && !weaponBraces && !has(o.attachmentList, "{}");
        if (attachmentsAlone && p.generalFound) {
            FUZZ_CHECK(p.attachmentsFound);
            const bool readable = std::all_of(added.begin(), added.end(), [](const Added& a) {
                return !a.name.empty() && a.name[0] != ' ' && !has(a.name, std::string_view("\t\r\n{}", 5)) &&
                       a.level.find_first_not_of(' ') != std::string::npos &&
                       !has(a.level, std::string_view("\t\r\n{}", 5));
            });
            if (readable) {
                FUZZ_CHECK(p.attachments.size() == added.size());
                for (std::size_t i = 0; i < added.size(); ++i) {
                    FUZZ_CHECK(p.attachments[i].name == cp(added[i].name));
                    FUZZ_CHECK(p.attachments[i].level == cInt(cp(added[i].level)));
                }
            }
        }

        // Chat: on when the game reads chatability as non-zero and its section is small enough.
        const std::size_t chatAt = p1252->find("BEGIN_CHAT_GROUPS");
        bool markerEarlier = contains(contact, "BEGIN_CHAT_GROUPS");
        for (std::size_t i = 0; i + 9 < fields.size(); ++i)
            markerEarlier = markerEarlier || contains(*fields[i], "BEGIN_CHAT_GROUPS");
        const std::size_t chatKey = 6; // chatability
        const bool chatKnown = header && !generalBraces && plainValue(d.general[chatKey]) &&
                               !inGeneral("chatability", &d.general[chatKey]) && !markerEarlier;
        if (chatKnown) {
            const bool on = cInt(cp(d.general[chatKey])) != 0 && p1252->size() - chatAt < g::kChatLimit;
            FUZZ_CHECK(p.chatRead == on);
            for (std::size_t i = 0; on && i < o.chat.size(); ++i) {
                if (has(o.chat[i], "{}")) break; // a brace may fake or cut every later group
                const auto it = p.chat.find(g::kChatGroupNames[i]);
                FUZZ_CHECK(it != p.chat.end() && it->second == expectedChat(cp(o.chat[i])));
            }
        }
    }

    // The roster entry: the game keeps a value unless it holds a byte it refuses; the writer quotes
    // what would split unquoted.
    fuzz::checkContext() = *r1252;
    const g::Roster r = g::readRoster(*r1252);
    FUZZ_CHECK(r.loaded == (r1252->size() < g::kRosterLimit));
    const bool tidy = !has(d.botName, "\n") && !has(d.botName, std::string_view("\0\"", 2)) &&
                      !has(o.model, std::string_view("\0\"", 2)) &&
                      !has(o.botPath, std::string_view("\0\"", 2)) &&
                      !has(o.saberColourNumber, std::string_view("\0\"", 2)) &&
                      !splitsUnquoted(o.saberColourNumber) && !o.saberColourNumber.starts_with("/*");
    if (r.loaded && tidy) {
        FUZZ_CHECK(r.entries.size() == 1 && r.entries[0].closed);
        const std::pair<std::string_view, std::optional<std::string>> expected[] = {
            {"name", rosterExpectation(cp(d.botName))},
            {"model", rosterExpectation(cp(o.model))},
            {"color1", rosterExpectation(cp(o.saberColourNumber), true)},
            {"personality", rosterExpectation(cp(o.botPath))},
        };
        // The info string keeps a pair only while the whole still fits.
        std::size_t length = 0;
        bool known = true;
        for (const auto& [key, value] : expected) {
            if (!value) {
                known = false;
                continue;
            }
            if (!known) continue;
            const std::size_t pair = 2 + key.size() + value->size();
            const bool kept = length + pair < g::kInfoLimit;
            if (kept) length += pair;
            FUZZ_CHECK(r.entries[0].value(key) == (kept ? value : std::nullopt));
        }
    }
    return 0;
}
