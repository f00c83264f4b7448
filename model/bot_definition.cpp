/*
 * Supplies the tables of captions, control names and default texts for a bot's values, and builds
 * a complete bot definition from them. BotDefinition::defaults copies the table defaults row by
 * row, sets up the force allocation and then the Other options through OtherOptions::loadedFor.
 * Values stay text throughout, so the checks here look for empty text and do no number parsing.
 * Table rows and value arrays are paired by position, which makes row order part of the contract.
 */
#include "bot_definition.h"

namespace vantrel {

// Rows must stay in the order of OtherField, because otherOptionsField uses the enum value as the
// index: BotNameCredit is 3 and picks the "Name:" row. Rows that leave out the last number keep
// maxTyped at 0.
const std::array<OtherOptionsField, kOtherFieldCount> kOtherOptionsFields = {{
    {"Label12", "Bot path:", "Text14", "Bot path", "Bot path", "Bot path"},
    {"Label13", "Sabre Color", "Combo2", "Sabre Color", "Sabre Color", "Saber color"},
    {"Label19", "Model:", "Text20", "Model", "Model", "Model"},
    {"Label18", "Name:", "Text19", "Name", "Bot name credit", "Bot name", 30},
    {"Label15", "Created by:", "Text16", "Created by", "Created by", "Your name", 30},
    {"Label16", "E-mail:", "Text17", "E-mail", "Creator e-mail", "Your e-mail...", 100},
    {"Label17", "ICQ:", "Text18", "ICQ", "Creator ICQ number", "ICQ number...", 20},
    {"Label11", "About bot.... (small comment) ", "Text13", "About bot", "Comment", "Smaaaal commanet =)",
     80},
    {"Label10", "Emotional attachment...", "Text12", "Emotional attachment...", "Emotional attachments", ""},
}};

// Row i describes general[i] of a BotDefinition, so moving a row also moves the meaning of the
// stored value.
const std::array<GeneralParameter, kGeneralCount> kGeneralParameters = {{
    {"Label1", "Reflex", "Base reflex value, time in ms it takes the bot to react", "Text2",
     "Base reflex value, time in ms it takes the bot to react", "700", "reflex"},
    {"Label2", "Accuracy", "Base accuracy, number of degrees bot can aim off by. Lower value == better aim.",
     "Text3", "Base accuracy, number of degrees bot can aim off by. Lower value == better aim.", "30",
     "accuracy"},
    {"Label3", "Turn speed", "Turnspeed", "Text4", "", "0.01", "turnspeed"},
    {"Label4", "T.s. combat", "Turnspeed combat", "Text5", "", "0.03", "turnspeed_combat"},
    {"Label5", "Max turn", "Maxturn", "Text6", "", "300", "maxturn"},
    {"Label6", "Perfect aim", "Perfectaim", "Text7", "", "0", "perfectaim"},
    {"Label7", "Chat ability", "Chatability", "Text8", "", "1", "chatability"},
    {"Label8", "Chat freq.", "", "Text9", "", "3", "chatfrequency"},
    {"Label9", "Hate level", "Hatelevel", "Text10", "", "3", "hatelevel"},
    {"Label10", "Camper", "", "Text11", "", "1", "camper"},
    {"Label11", "Saber spec", "If 1, bot will not run just because it's forced to use a saber", "Text12",
     "If 1, bot will not run just because it's forced to use a saber", "1", "saberspecialist"},
}};

// Row i describes weapons[i]. Box names are unique within one table at most: "Text14" is the stun
// baton here and the bot path in kOtherOptionsFields, so a lookup by control name must know which
// table it is in.
const std::array<WeaponWeight, kWeaponCount> kWeaponWeights = {{
    {"Label30", "Stun baton", "Text14", "1", "WP_STUN_BATON"},
    {"Label31", "Light saber", "Text15", "18", "WP_SABER"},
    {"Label32", "Bryar pistol", "Text16", "9", "WP_BRYAR_PISTOL"},
    {"Label33", "Blaster", "Text17", "13", "WP_BLASTER"},
    {"Label34", "Disruptor", "Text18", "11", "WP_DISRUPTOR"},
    {"Label35", "Bow caster", "Text19", "12", "WP_BOWCASTER"},
    {"Label36", "Repeater", "Text20", "14", "WP_REPEATER"},
    {"Label37", "Demp2", "Text21", "15", "WP_DEMP2"},
    {"Label38", "Flechette", "Text22", "17", "WP_FLECHETTE"},
    {"Label39", "Rock.L.", "Text23", "18", "WP_ROCKET_LAUNCHER"},
    {"Label40", "Thermal Gr.", "Text24", "10", "WP_THERMAL"},
    {"Label41", "Trip mine", "Text25", "0", "WP_TRIP_MINE"},
    {"Label42", "Det pack", "Text26", "0", "WP_DET_PACK"},
}};

// The game's own character and model names, case included.
const std::array<Character, 29> kCharacters = {{
    {"Desann", "Desann"},
    {"Tavion", "Tavion"},
    {"Shadowtrooper", "Shadowtrooper"},
    {"Reborn", "Reborn"},
    {"Galak", "Galak"},
    {"Reelo", "Reelo"},
    {"Chiss", "chiss"},
    {"Krussk", "trandoshan"},
    {"Ak-Buz", "Weequay"},
    {"Beedo", "Rodian"},
    {"Lieutenant_Cabbel", "Imperial"},
    {"IW-323", "Imperial_worker"},
    {"SP-597", "Stormpilot"},
    {"SW-967", "Swamptrooper"},
    {"TK-421", "Stormtrooper"},
    {"Luke", "Luke"},
    {"Kyle", "Kyle"},
    {"Jedi_Trainer", "Jeditrainer"},
    {"Morgan", "Morgan/default_mp"},
    {"Jedi", "Jedi"},
    {"Jan", "Jan"},
    {"Mon_Mothma", "Monmothma"},
    {"Prisoner", "Prisoner"},
    {"Bespin_Officer", "Bespin_cop"},
    {"Rebel", "Rebel"},
    {"Ree-Yees", "Gran"},
    {"Lando", "Lando"},
    {"Ugnaught", "Ugnaught"},
    {"@STOPHERE", "Ugnaught"},
}};

// The number is kept as text like the other values. "0", the initial saberColourNumber of
// OtherOptions, is the Red row.
const std::array<SaberColour, 6> kSaberColours = {{
    {"Red", "0", {255, 0, 0}},
    {"Orange", "1", {255, 128, 0}},
    {"Yellow", "2", {255, 255, 128}},
    {"Green", "3", {128, 255, 128}},
    {"Blue", "4", {128, 128, 255}},
    {"Purple", "5", {255, 128, 255}},
}};

// The entry and its model can differ: "Krussk" gives "trandoshan", while "krussk" gives nullopt.
// The returned view points at a string literal, so it stays valid after the call.
std::optional<std::string_view> modelOfCharacter(std::string_view entry) {
    for (const auto& c : kCharacters)
        if (c.entry == entry) return c.model;
    return std::nullopt;
}

// The result points into the static table, so the caller must not free it and must test for null
// first. "Blue" gives the row numbered "4".
const SaberColour* findSaberColour(std::string_view entry) {
    for (const auto& c : kSaberColours)
        if (c.entry == entry) return &c;
    return nullptr;
}

// Fields not set here keep their member defaults, so a bot named "Luke" gets the path
// "/botfiles/Luke.jkb" and the credit "Luke", but still the model "Kyle".
OtherOptions OtherOptions::loadedFor(std::string_view botName) {
    OtherOptions o;
    // The name becomes a std::string first because a string literal and a string_view cannot be
    // joined with +.
    o.botPath = "/botfiles/" + std::string(botName) + ".jkb";
    o.botNameCredit = std::string(botName);
    for (std::size_t i = 0; i < kChatGroups.size(); ++i)
        o.chat[i] = std::string(kChatGroups[i].defaultText);
    return o;
}

namespace {
Message enterBotName() {
    return critical("Enter bot name!");
}
} // namespace

std::optional<Message> botNameRefusal(std::string_view botName) {
    if (botName.empty()) return enterBotName();
    return std::nullopt;
}

std::optional<Message> loadedNameComplaint(std::string_view botNameCredit) {
    // Exactly one space is refused here, although botNameRefusal lets it pass; two spaces pass
    // both checks.
    if (botNameCredit.empty() || botNameCredit == " ") return enterBotName();
    return std::nullopt;
}

// Reports one box per call: with weapons[3] and general[0] both empty, the result is Weapons, row
// 3. A box holding "0" or a space counts as filled.
std::optional<ValueBox> firstEmptyValue(const BotDefinition& d) {
    for (std::size_t i = 0; i < d.weapons.size(); ++i)
        if (d.weapons[i].empty()) return ValueBox{ValueBox::Table::Weapons, i};
    for (std::size_t i = 0; i < d.general.size(); ++i)
        if (d.general[i].empty()) return ValueBox{ValueBox::Table::General, i};
    return std::nullopt;
}

// No default text in the two value tables is empty, so firstEmptyValue finds nothing in the
// result, whereas a plainly constructed BotDefinition fails at the first weapon.
BotDefinition BotDefinition::defaults(std::string_view botName) {
    BotDefinition d;
    d.botName = std::string(botName);
    for (std::size_t i = 0; i < kGeneralParameters.size(); ++i)
        d.general[i] = std::string(kGeneralParameters[i].defaultText);
    for (std::size_t i = 0; i < kWeaponWeights.size(); ++i)
        d.weapons[i] = std::string(kWeaponWeights[i].defaultText);
    // Needed because a new ForceAllocation has level 0 everywhere, while Jump, Attack and Defence
    // start at level 1.
    InitForceAllocation(d.force);
    d.other = OtherOptions::loadedFor(botName);
    return d;
}

} // namespace vantrel
