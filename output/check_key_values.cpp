// The top of the personality file and its key values: the file's size, the credits, the general
// parameters with the force string, the weapon weights, and the numbers the game reads from them.

#include "game_check.h"
#include "game_check_parts.h"

#include "personality_file.h"

#include <array>
#include <map>

namespace vantrel {

using namespace check;

namespace {

// The game's block names as a message names what they hold.
struct BlockName {
    std::string_view name, what;
};
// `name` is searched for in the file's text and must be the game's own spelling; `what` is only
// wording for the message.
constexpr auto kBlocks = std::to_array<BlockName>({
    {"GeneralBotInfo", "general parameters"},
    {"BotWeaponWeights", "weapon weights"},
    {"EmotionalAttachments", "emotional attachments"},
});

// A credit is a comment to people, but a line of it that names a block, with "{" on the line
// after, is taken for that block.
std::optional<Message> fakeBlock(const BotFiles&, const Place& p) {
    // The order of the table decides, not that of the text: if a credit names two blocks, the
    // message is about the one listed first here.
    for (const BlockName& block : kBlocks) {
        const auto at = g::findBlockName(p.text(), block.name);
        if (!at) continue;
        const std::size_t line = lineAt(p.text(), *at);
        return refusal(p.named() + " line " + std::to_string(line) + " holds \"" + std::string(block.name) +
                           "\" followed by \"{\"; the game would take that for the bot's own " +
                           std::string(block.what),
                       "Change line " + std::to_string(line));
    }
    return std::nullopt;
}

std::optional<Message> header(const BotFiles& b) {
    static constexpr auto kRules = std::to_array<FieldRule>({&nul, &earlyChatMarker, &fakeBlock});
    // One field goes through all three rules before the next is looked at, so the message is about
    // the first bad field.
    for (const Place& p : b.placesOf({K::BotName, K::Credit}))
        if (auto m = firstOf(b, p, kRules)) return m;
    return std::nullopt;
}

// `then` is joined on as it is, so it must bring its own leading blank, or be empty.
Message blockNotFound(std::string_view what, std::string_view then) {
    return refusal("The game would not find the " + std::string(what) + " in the personality file" +
                       std::string(then),
                   "Remove any NULL (U+0000) from the fields before them");
}

std::optional<Message> generalFound(const BotFiles& b) {
    if (b.p.generalFound) return std::nullopt;
    return blockNotFound("general parameters", "");
}
std::optional<Message> weaponsFound(const BotFiles& b) {
    if (b.p.weaponsFound) return std::nullopt;
    return blockNotFound("weapon weights", " and would use its own");
}

// Any kind but General counts as a weapon weight, here and in readOf and partOf, so only places of
// these two kinds may come in. The index must lie inside the table, which the place made up in
// forceinfo does not.
std::string_view keyOf(const Place& p) {
    return p.field.kind == K::General ? kGeneralParameters[p.field.index].key
                                      : kWeaponWeights[p.field.index].id;
}
// A reference into `b`, not a copy: it holds only as long as `b` does.
const std::map<std::string, std::string, std::less<>>& readOf(const BotFiles& b, const Place& p) {
    return p.field.kind == K::General ? b.p.general : b.p.weapons;
}
std::string_view partOf(const Place& p) {
    return p.field.kind == K::General ? "the general parameters" : "the weapon weights";
}

std::optional<Message> lineBreak(const BotFiles&, const Place& p) {
    // A lone CR stays in the value as the game reads it, as does the line's own CR.
    if (!has(p.text(), "\n")) return std::nullopt;
    return refusal(p.named() + " holds a line break; it is a one-line value, and the game would read "
                               "only its first line",
                   "Remove the line break");
}

std::optional<Message> comment(const BotFiles&, const Place& p) {
    if (!has(p.text(), "//")) return std::nullopt;
    return refusal(p.named() + " holds \"//\"; the game reads the rest of its line as a comment and "
                               "would cut the value there",
                   "Remove the \"//\"");
}

std::optional<Message> valueBrace(const BotFiles& b, const Place& p) {
    // The values of one kind are searched together, as a brace in one can be closed in another.
    // The result's position in this list is compared with the field's index, which needs placesOf
    // to give the fields in index order. Only the field that holds the brace reports it; for the
    // others this rule passes.
    std::vector<std::string_view> values;
    for (const Place& q : b.placesOf({p.field.kind}))
        values.push_back(q.text());
    const auto stray = strayBrace(values);
    if (!stray || stray->value != p.field.index) return std::nullopt;
    return braceMessage(p.named(), *stray, partOf(p), "lose the values from here on", braceAdvice(*stray));
}

std::optional<Message> valueLength(const BotFiles&, const Place& p) {
    // The game keeps a value with its line's CR and an end in 1024 bytes.
    constexpr std::size_t kMax = g::kValueBuffer - 2;
    // Leading blanks take no room. With 1024 bytes, 1022 characters after them still pass and 1023
    // are refused.
    const std::size_t n = afterBlanks(p.text()).size();
    if (n <= kMax) return std::nullopt;
    return refusal(p.named() + " is " + chars(n) + " long; the game has room for " + std::to_string(kMax) +
                       " and would write past its memory (a server may crash)",
                   "Shorten it");
}

// Explains why `key` was read wrongly, for valueReadBack and forceinfo. It first looks for an
// earlier value that holds the key itself, and blames that field; otherwise it says that the key
// was not found (`got` is nullopt) or what was read in its place. It always returns a message, so
// call it only once a mismatch is certain.
Message keyMisread(const BotFiles& b, const Place& p, std::string_view key, const std::string& what,
                   const std::optional<std::string>& got) {
    for (const Place& q : b.placesOf({p.field.kind})) {
        // A value at or after this one cannot take the key from it, so the search ends here; this
        // too relies on the fields coming in index order.
        if (q.field.index >= p.field.index) break;
        // The text of a refusal, made once as the loop ends.
        // NOLINTBEGIN(performance-inefficient-string-concatenation)
        if (g::findValue("\t" + std::string(q.text()) + "\r", key))
            return refusal(q.named() + " holds \"" + std::string(key) + "\", the game's name for " + what +
                               "; the game would take what follows it there for " + what,
                           "Change " + q.named());
        // NOLINTEND(performance-inefficient-string-concatenation)
    }
    if (!got) return refusal("The game would not find " + what + " in the personality file", "Change it");
    std::string_view v = *got;
    // The CR of the value's own line is part of what the game reads, but showing it would puzzle
    // the player, who never typed it.
    if (v.ends_with('\r')) v.remove_suffix(1);
    return refusal("The game would read " + what + " as " + shown(v) + " instead of what is typed",
                   "Change it");
}

// The game read something else for this key: an earlier value holding the key would explain it.
std::optional<Message> valueReadBack(const BotFiles& b, const Place& p) {
    const std::string_view value = afterBlanks(p.text());
    const auto& read = readOf(b, p);
    const auto it = read.find(keyOf(p));
    // The game must have read the typed value plus the CR of its line. The size is compared too,
    // since for a typed "5" a read "50" with its CR would pass the other two tests.
    if (it != read.end() && it->second.size() == value.size() + 1 && it->second.starts_with(value) &&
        it->second.back() == '\r')
        return std::nullopt;
    // A key that is missing goes on as nullopt, so that keyMisread can tell it from one that was
    // read as empty.
    return keyMisread(b, p, keyOf(p), quoted(p.field.caption),
                      it == read.end() ? std::nullopt : std::optional<std::string>(it->second));
}

// The game reads these values only as numbers: the box must show the number it reads.
std::optional<Message> number(const BotFiles&, const Place& p) {
    // A general parameter's kind of number depends on its key; weapon weights are all whole
    // numbers.
    const auto kind = p.field.kind == K::General ? g::numberKindOf(keyOf(p)) : g::NumberKind::Whole;
    return numberMisread(p.named(), p.text(), kind);
}

std::optional<Message> keyValues(const BotFiles& b, K kind) {
    // Rules that name a cause stand before valueReadBack, which only sees a difference, and
    // `number` comes last, when the text is known to reach the game as typed.
    static constexpr auto kRules = std::to_array<FieldRule>({
        &lineBreak,
        &nul,
        &comment,
        &valueBrace,
        &valueLength,
        &earlyChatMarker,
        &valueReadBack,
        &number,
    });
    for (const Place& p : b.placesOf({kind}))
        if (auto m = firstOf(b, p, kRules)) return m;
    return std::nullopt;
}
// A Rule takes only the BotFiles, so each kind needs a function of its own to stand in the table
// of keyValueRules.
std::optional<Message> generalValues(const BotFiles& b) {
    return keyValues(b, K::General);
}
std::optional<Message> weaponValues(const BotFiles& b) {
    return keyValues(b, K::Weapon);
}

std::optional<Message> forceinfo(const BotFiles& b) {
    // A force string that was not found is nullopt, which equals no string, so it is refused here
    // as well.
    if (b.p.forceinfo() == forceString(b.w.force) + "\r") return std::nullopt;
    // The force string has no box among the general parameters. A place one past the last of them
    // makes keyMisread search all their values for "forceinfo"; only its kind and index are used
    // there, so the last parameter's other data does no harm.
    Place past = b.field(K::General, kGeneralParameters.size() - 1);
    past.field.index = kGeneralParameters.size();
    return keyMisread(b, past, "forceinfo", "the force powers", b.p.forceinfo());
}

std::optional<Message> generalSize(const BotFiles& b) {
    return blockSize(b.p.generalBlock, "general parameters", "Shorten the general parameters");
}
std::optional<Message> weaponsSize(const BotFiles& b) {
    return blockSize(b.p.weaponsBlock, "weapon weights", "Shorten the weapon weights");
}

std::optional<Message> fileSize(const BotFiles& b) {
    return personalityFileRefused(b.w, b.jkb.size());
}

} // namespace

std::span<const Rule> check::keyValueRules() {
    // The first refusal wins. A block is looked for before its values are compared, since a
    // missing block would make each value look misread, and its size comes last, when no single
    // value is to blame.
    static constexpr auto kRules = std::to_array<Rule>({
        &fileSize,
        &header,
        &generalFound,
        &generalValues,
        &forceinfo,
        &generalSize,
        &weaponsFound,
        &weaponValues,
        &weaponsSize,
    });
    return kRules;
}

std::optional<Message> personalityFileRefused(const BotDefinition& written, std::size_t personalitySize) {
    // The limit itself is already too much: only sizes below it pass.
    if (personalitySize < g::kPersonalityLimit) return std::nullopt;
    std::optional<FieldText> big;
    for (const FieldText& f : fieldsOf(written)) {
        // The advice to shorten never names a field of these three kinds.
        if (f.kind == K::BotPath || f.kind == K::SaberColour || f.kind == K::Model) continue;
        // Of equally long fields the first is kept. At least one field of another kind must exist,
        // as `big` is read below without a test.
        if (!big || f.text->size() > big->text->size()) big = f;
    }
    return refusal("The personality file would take " + chars(personalitySize) + "; the game loads none of " +
                       std::to_string(g::kPersonalityLimit) + " or more",
                   "Shorten " + quoted(big->caption) + " (" + chars(big->text->size()) + ")");
}

std::optional<Message> forceBudgetRefused(int pointsLeft) {
    // Only 0 up to one less than the charge is refused: with a charge of 2, that is 0 and 1. A
    // negative number passes, as it is no matter of this rule.
    if (pointsLeft < 0 || pointsLeft >= g::kSaberPointsCharged) return std::nullopt;
    // A lower rank has fewer points, so the difference must stay unspent on top of the charge. If
    // the most were 100, the default 75 and the charge 2, it would be 100 - 75 + 2 = 27.
    const int keepAtDefault = g::kMostForcePoints - g::kDefaultRankForcePoints + g::kSaberPointsCharged;
    return refusal(std::to_string(pointsLeft) + (pointsLeft == 1 ? " force point is" : " force points are") +
                       " left, but the game charges Saber Attack and Defence level 1 a point each",
                   "Keep " + std::to_string(g::kSaberPointsCharged) + " for a " +
                       std::to_string(g::kMostForcePoints) + "-point server, " +
                       std::to_string(keepAtDefault) + " at the default of " +
                       std::to_string(g::kDefaultRankForcePoints));
}

} // namespace vantrel
