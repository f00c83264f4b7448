#pragma once
// What the rooms of Create's game check share: the bot and its two files as the game reads them,
// the fields as messages name them, and the form of a refusal. Each room (key values and numbers,
// attachments, chat, names and roster) keeps its rules in a table of its own; game_check.cpp gives
// their order.

#include "bot_definition.h"
#include "game_reader.h"
#include "message.h"
#include "written_fields.h"

#include <cstddef>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel::check {

namespace g = game;
using K = FieldKind;

// One character is one byte in the game's files, so their limits count characters.
std::string chars(std::size_t n);
// "<what happens>. <advice> and create the bot again.", with one "and" in the advice at most.
Message refusal(const std::string& what, std::string_view advice);
inline constexpr std::string_view kClearList = "Clear the list, add them again";
// Text of the files as a message shows it: in quotes, controls as blanks, cut when long.
std::string shown(std::string_view fileBytes);
// One byte of the files as a message names it: "é", a double quote, NO-BREAK SPACE (U+00A0).
std::string named(char fileByte);
bool has(std::string_view s, std::string_view what);
// What the game's key finder and number conversions skip before a value.
std::string_view afterBlanks(std::string_view v);
// A multi-line text's lines, as the window shows them (split at CR LF).
std::vector<std::string_view> linesOf(std::string_view text);
// The line, from 1, that holds `pos`.
std::size_t lineAt(std::string_view text, std::size_t pos);
std::string quoted(std::string_view caption);

// A field, or one line of a multi-line one, as a message names it.
struct Place {
    FieldText field;
    std::size_t line = 0; // from 1; 0: the whole field
    std::string named() const;
    std::string_view text() const { return *field.text; }
};

// A brace that makes the game end a block somewhere else than where it was written: the first "}"
// with no "{" before it, or else a "{" never closed. The block's content is `values` in order.
struct StrayBrace {
    std::size_t value; // index into the values
    std::size_t at;    // position in that value
    bool closes;
};
std::optional<StrayBrace> strayBrace(const std::vector<std::string_view>& values);
Message braceMessage(const std::string& where, const StrayBrace& b, std::string_view part,
                     std::string_view lost, std::string_view advice);
std::string_view braceAdvice(const StrayBrace& b);

// A block's content at or past the game's buffer for it.
std::optional<Message> blockSize(const std::string& content, std::string_view what, std::string_view advice);

// The game's chat group names and the window's captions share one table.
std::string_view groupName(std::size_t i);

// The bot as written and its two files as the game reads them, read once for every rule.
struct BotFiles {
    BotFiles(const BotDefinition& written, std::string_view personality, std::string_view roster);

    // The fields of these kinds, in their order.
    std::vector<Place> placesOf(std::initializer_list<K> kinds) const;
    Place field(K kind, std::size_t index = 0) const;
    // The name the game gives the bot in play.
    std::string inGameName() const { return g::cleanedName(*field(K::BotName).field.text); }

    const BotDefinition& w;
    std::vector<FieldText> fields;
    std::string_view jkb, bot;
    g::Personality p;
    g::Roster r;
    bool chatOn = false;                // the game reads the bot's chat
    std::size_t writtenChatSection = 0; // the chat section as it was written
};

// One rule of the game's reading with its message: nullopt when the bot passes it.
using Rule = std::optional<Message> (*)(const BotFiles&);
using FieldRule = std::optional<Message> (*)(const BotFiles&, const Place&);

// The first message of `rules` for one item (a field, an entry, a line).
template <class Item, class Rules>
std::optional<Message> firstOf(const BotFiles& b, const Item& item, const Rules& rules) {
    for (const auto rule : rules)
        if (auto m = rule(b, item)) return m;
    return std::nullopt;
}

// Rules more than one room asks of a field.
std::optional<Message> nul(const BotFiles& b, const Place& p);
// A BEGIN_CHAT_GROUPS before the real one that alone makes the chat section too long.
std::optional<Message> earlyChatMarker(const BotFiles& b, const Place& p);
// A number the game reads as another one than `text` shows; `advice` empty: what to type.
std::optional<Message> numberMisread(const std::string& where, std::string_view text, g::NumberKind kind,
                                     std::string_view advice = {});

// The rooms, each its rules in their order.
std::span<const Rule> keyValueRules();
std::span<const Rule> attachmentRules();
std::span<const Rule> chatRules();
std::span<const Rule> nameRules();

} // namespace vantrel::check
