// Random bot names and values through the real Create command into a fresh temporary folder, with an
// earlier bot of the same name on the disk and perhaps one failing step. Whatever happens, nothing
// outside the bot's own folder changes, and the run ends with either exactly the two final files or a
// message, each final file whole (the earlier one, or the new one once its rename went through).
// "OK!" comes exactly when the game's model reads, says and loads every value as typed; otherwise
// Create refuses and writes nothing.

#include "fuzz_input.h"

#include "create_run.h"

#include "bot_folder_update.h"
#include "create_command.h"
#include "file_names.h"
#include "game_reader.h"
#include "personality_file.h"
#include "roster_entry.h"
#include "windows1252.h"
#include "written_fields.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

using namespace vantrel;
namespace g = vantrel::game;
namespace t = vantrel::test;

namespace {

constexpr std::errc kErrors[] = {
    std::errc::no_space_on_device,        std::errc::permission_denied,   std::errc::io_error,
    std::errc::read_only_file_system,     std::errc::filename_too_long,   std::errc::file_exists,
    std::errc::no_such_file_or_directory, std::errc::too_many_files_open,
};

bool has(std::string_view s, std::string_view any) {
    return s.find_first_of(any) != std::string_view::npos;
}

std::string afterBlanks(std::string_view v) {
    const std::size_t at = v.find_first_not_of(" \t");
    return at == std::string_view::npos ? std::string() : std::string(v.substr(at));
}

// Whether a box shows the number the game's own atoi (whole) or atof reads from it: blanks (space,
// TAB, no-break space) around a plain decimal, no comma, no exponent, nothing else; a whole number
// within 32 bits, a fraction the game's single-precision sum keeps.
bool showsItsNumber(std::string_view v, bool whole) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\xA0'; };
    while (!v.empty() && blank(v.front()))
        v.remove_prefix(1);
    while (!v.empty() && blank(v.back()))
        v.remove_suffix(1);
    std::string_view digits = v;
    if (!digits.empty() && (digits[0] == '+' || digits[0] == '-')) digits.remove_prefix(1);
    const std::size_t point = whole ? std::string_view::npos : digits.find('.');
    const auto allDigits = [](std::string_view d) {
        return std::all_of(d.begin(), d.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    const std::string_view before = digits.substr(0, point);
    const std::string_view after =
        point == std::string_view::npos ? std::string_view() : digits.substr(point + 1);
    if (before.size() + after.size() == 0 || !allDigits(before) || !allDigits(after)) return false;
    const std::string text(v);
    const double shown = std::strtod(text.c_str(), nullptr);
    if (whole) return shown >= -2147483648.0 && shown <= 2147483647.0;
    const double read = g::asFloat(text);
    return std::isfinite(read) && std::fabs(read - shown) <= std::fabs(shown) * 0x1p-20;
}

std::vector<std::string> splitLines(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t from = 0;
    for (std::size_t at; (at = text.find("\r\n", from)) != std::string_view::npos; from = at + 2)
        lines.emplace_back(text.substr(from, at - from));
    lines.emplace_back(text.substr(from));
    return lines;
}

// The contract, from the game's reading of the two files and the note's limits: every value comes
// back exactly as typed (general values and weights after the blanks the game skips before them,
// each block as written), nothing reaches one of the game's fixed buffers, and no one-line value
// breaks its line. `w` holds the bytes the files hold.
bool gameReadsAsTyped(const BotDefinition& w, const std::string& jkb, const std::string& bot) {
    const OtherOptions& o = w.other;
    // A credit is free text, but a line of it the game counts as a block is read instead of that block.
    for (const std::string* v :
         {&o.botNameCredit, &o.creatorName, &o.creatorEmail, &o.creatorIcq, &o.comment})
        for (const std::string_view block : {"GeneralBotInfo", "BotWeaponWeights", "EmotionalAttachments"})
            if (g::findBlockName(*v, block)) return false;

    if (jkb.size() >= g::kPersonalityLimit) return false;
    const g::Personality p = g::readPersonality(jkb);
    if (!p.generalFound || !p.weaponsFound || !p.attachmentsFound) return false;
    const auto keyBlock = [](const auto& values, const auto& table, auto key, const auto& read,
                             std::string& block) {
        block = "\r\n";
        for (std::size_t i = 0; i < values.size(); ++i) {
            if (has(values[i], "\n")) return false; // a lone CR stays in the value
            const auto it = read.find(table[i].*key);
            if (it == read.end() || it->second != afterBlanks(values[i]) + "\r" ||
                it->second.size() >= g::kValueBuffer)
                return false;
            // The game reads only a number there: the box must show the one it reads.
            const bool whole = std::string_view(table[i].*key) != "accuracy" &&
                               std::string_view(table[i].*key) != "turnspeed" &&
                               std::string_view(table[i].*key) != "turnspeed_combat" &&
                               std::string_view(table[i].*key) != "maxturn";
            if (!showsItsNumber(values[i], whole)) return false;
            block += "\t" + std::string(table[i].*key) + "\t" + values[i] + "\r\n";
        }
        return true;
    };
    std::string general, weapons;
    if (!keyBlock(w.general, kGeneralParameters, &GeneralParameter::key, p.general, general)) return false;
    general += "\tforceinfo\t" + forceString(w.force) + "\r\n";
    if (p.generalBlock != general) return false;
    if (!keyBlock(w.weapons, kWeaponWeights, &WeaponWeight::id, p.weapons, weapons)) return false;
    if (p.weaponsBlock != weapons) return false;

    if (p.attachmentsBlock != "\r\n" + o.attachmentList + "\r\n") return false;
    for (const std::string* block : {&p.generalBlock, &p.weaponsBlock, &p.attachmentsBlock})
        if (block->size() >= g::kBlockBuffer) return false;
    std::size_t n = 0;
    std::vector<std::string> names;
    for (const std::string& line : splitLines(o.attachmentList)) {
        if (line.empty()) continue;
        // One TAB between name and level; a name some player can have (the game's cleaning keeps it),
        // given once; a level that shows its number.
        if (std::count(line.begin(), line.end(), '\t') > 1) return false;
        const std::size_t tab = line.find('\t');
        const std::string name = line.substr(0, tab);
        const std::string level = tab == std::string::npos ? "" : afterBlanks(line.substr(tab + 1));
        // A name longer than the game keeps players' names never matches; a missing level reads on.
        if (n >= p.attachments.size() || p.attachments[n].name != name ||
            p.attachments[n].levelText != level || name.size() > g::kPlayerNameMax || level.empty() ||
            level.size() > g::kAttachmentLevelMax || g::cleanedName(name) != name ||
            std::find(names.begin(), names.end(), name) != names.end() || !showsItsNumber(level, true))
            return false;
        names.push_back(name);
        ++n;
    }
    if (n != p.attachments.size()) return false;

    if (p.generalInt("chatability") != 0) {
        if (!p.chatRead) return false;
        for (std::size_t i = 0; i < kChatGroups.size(); ++i) {
            const auto it = p.chat.find(kChatGroups[i].name);
            if (it == p.chat.end() || it->second != splitLines(o.chat[i])) return false;
            // Each line is picked, said as typed, fits the chat buffer with its names filled in, and
            // reaches the screens whole: no byte the engines show otherwise, the in-game name and the
            // line within what a screen keeps.
            const auto picked = g::pickedLines(it->second);
            for (std::size_t k = 0; k < picked.size(); ++k) {
                const std::string& line = it->second[k];
                if (!picked[k] || g::saidAs(*picked[k]) != g::saidAs(line) ||
                    g::strayPercent(line, kChatGroups[i].name) ||
                    g::longestFilled(line, kChatGroups[i].name) >= g::kChatBuffer ||
                    g::saidAs(line) != g::collapsedBlanks(line) ||
                    std::any_of(line.begin(), line.end(),
                                [](char c) { return static_cast<unsigned char>(c) >= 0x80; }) ||
                    g::cleanedName(w.botName).size() +
                            g::longestFilled(g::collapsedBlanks(line), kChatGroups[i].name) >
                        g::kScreenLineMax)
                    return false;
            }
        }
    }

    // The engines open scripts/<name>.bot (the maintained one no path holding < > : " | ? *), and find
    // no name beyond ASCII in an archive; the players see the name as the game cleans it, with "%" as
    // "." over the network and "@@@" as "..." on some servers.
    if (w.botName.size() + 4 > g::kBotFileNameMax || g::refusedPathPiece("scripts/" + w.botName + ".bot") ||
        std::any_of(w.botName.begin(), w.botName.end(),
                    [](char c) { return static_cast<unsigned char>(c) >= 0x80; }) ||
        has(w.botName, "<>:\"|?*%") || w.botName.find("@@@") != std::string::npos ||
        g::cleanedName(w.botName) != w.botName)
        return false;
    // The other players load the model by the name the network hands them.
    if (has(o.model, "%<>:|?*") || std::any_of(o.model.begin(), o.model.end(),
                                               [](char c) { return static_cast<unsigned char>(c) >= 0x80; }))
        return false;
    const g::Roster r = g::readRoster(bot);
    if (!r.loaded || r.entries.size() != 1 || !r.entries[0].closed ||
        bot.find(g::kStopMark) != std::string::npos)
        return false;
    const g::RosterEntry& e = r.entries[0];
    if (e.value("name") != w.botName || e.value("model") != o.model ||
        e.value("color1") != o.saberColourNumber || e.value("personality") != o.botPath)
        return false;
    // The personality the game opens is the file this Create writes.
    return o.model.size() <= g::kModelMax && g::userinfoLength(e) <= g::kUserinfoMax &&
           g::archivePath(o.botPath) == g::archivePath("botfiles/" + w.botName + ".jkb") &&
           !g::refusedPathPiece(g::personalityPath(o.botPath));
}

// The checks before the read-back, the points the game charges, and the names and characters the
// files cannot take at all.
bool refusedBeforeReadBack(const BotDefinition& d) {
    const OtherOptions& o = d.other;
    const auto empty = [](const auto& values) {
        return std::any_of(values.begin(), values.end(), [](const std::string& v) { return v.empty(); });
    };
    if (d.botName.empty() || o.botPath.empty() || o.saberColourNumber.empty() || o.model.empty() ||
        o.characterChoice.empty() || d.force.pointsLeft() < 0 || empty(d.weapons) || empty(d.general))
        return true;
    // The game charges Saber Attack and Defence level 1 a point each.
    if (d.force.pointsLeft() < 2) return true;
    if (d.botName == "." || d.botName == ".." || std::any_of(d.botName.begin(), d.botName.end(), [](char c) {
            return c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20;
        }))
        return true;
    BotDefinition w;
    for (const Field& f : writtenFields(d, w))
        if (!toWindows1252(*f.typed)) return true;
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Input in(data, size);
    std::string botName = in.text(24);
    // Now and then a name near the file-name limit of 255 bytes.
    if (in.below(4) == 0) botName += std::string(240 + in.below(24), 'n');
    BotDefinition d = BotDefinition::defaults(botName);
    for (auto& v : d.general)
        if (in.below(4) == 0) v = in.text(in.below(8) == 0 ? 1100 : 10);
    OtherOptions& o = d.other;
    for (auto* v : {&o.model, &o.botPath, &o.saberColourNumber, &o.comment, &o.creatorName})
        if (in.below(4) == 0) *v = in.text(in.below(8) == 0 ? 200 : 30);
    for (int n = in.below(4); n > 0; --n)
        o.chat[in.below(kChatGroupCount)] = in.text(in.below(4) == 0 ? 9000 : 160);
    AttachmentList list;
    for (int n = in.below(6); n > 0; --n) {
        std::string name = in.text(in.below(8) == 0 ? 80 : 12);
        AddAttachment(list, name, in.flag() ? in.text(18) : std::string(kDefaultAttachmentLevel));
    }
    o.attachmentList = list.text;
    const bool earlierBot = in.flag();
    const int faultAt = in.flag() ? 1 + in.below(24) : 0; // the call that fails, from 1; 0 for none
    const std::errc error = kErrors[in.below(static_cast<int>(std::size(kErrors)))];

    const t::TempFolder scratch;
    const t::fs::path root = scratch.path() / "root";
    t::fs::create_directory(root);
    t::writeBytes(scratch.path() / "beside.txt", "not ours");
    t::writeBytes(root / "other.txt", "not ours either");

    if (earlierBot) {
        BotDefinition earlier = BotDefinition::defaults(botName);
        earlier.general[0] = "100";
        earlier.other.model = "Jan";
        RealFileSystem real;
        t::createBot(earlier, root, real);
    }
    const t::Snapshot before = t::snapshot(scratch.path());

    t::FaultyFileSystem files =
        faultAt > 0 ? t::FaultyFileSystem(t::Step::Any, faultAt, error) : t::FaultyFileSystem();
    BotDefinition written = d; // the writer may clear levels; the command works on its own copy
    const t::Outcome outcome = t::createBot(d, root, files);
    const t::Snapshot after = t::snapshot(scratch.path());

    FUZZ_CHECK(outcome.messages.size() == 1);
    const Message& m = outcome.messages[0];
    const std::string folder = "root/" + botName;
    const auto finalFile = [&](std::string_view path) {
        return path == folder + "/botfiles/" + botName + ".jkb" ||
               path == folder + "/scripts/" + botName + ".bot";
    };

    // What the game would make of the files this bot gives.
    const bool earlyRefusal = refusedBeforeReadBack(d);
    bool readsAsTyped = false;
    if (!earlyRefusal) {
        BotDefinition w;
        w.force = d.force;
        for (const Field& f : writtenFields(d, w))
            *f.written = *toWindows1252(*f.typed);
        const std::string jkb = writePersonalityFile(w, "someone@example.org");
        const std::string bot = writeRosterEntry(w);
        fuzz::checkContext() = jkb + bot;
        readsAsTyped = gameReadsAsTyped(w, jkb, bot);
    }
    // Beyond the game's rules, the disk's: the name with Create's longest ending must fit a file name as
    // this system counts it.
    const bool tooLongForDisk =
        !earlyRefusal && readsAsTyped && nameLengthProblem(botName, kLongestOwnEnding).has_value();
    FUZZ_CHECK((outcome.result == CreateResult::Refused) ==
               (earlyRefusal || !readsAsTyped || tooLongForDisk));

    if (outcome.result == CreateResult::Refused) {
        FUZZ_CHECK(m.icon != Icon::Information);
        FUZZ_CHECK(after == before);
        return 0;
    }
    // Nothing outside the bot folder appears, changes or goes.
    for (const auto& [path, bytes] : before)
        if (!t::isWithin(path, folder)) FUZZ_CHECK(after.count(path) && after.at(path) == bytes);
    for (const auto& [path, bytes] : after)
        if (!t::isWithin(path, folder)) FUZZ_CHECK(before.count(path));

    const std::string jkb = *toWindows1252(writePersonalityFile(written, "someone@example.org"));
    const std::string bot = *toWindows1252(writeRosterEntry(written));
    if (outcome.result == CreateResult::Created) {
        // What would not go is named after the final message.
        FUZZ_CHECK(m.icon == Icon::Information && m.text.starts_with(finalMessage(botName)) &&
                   (files.faulted() || m.text == finalMessage(botName)));
        for (const auto& [path, bytes] : after) {
            if (!t::isWithin(path, folder)) continue;
            // A second name of an earlier file that would not go is the next Create's to delete.
            const bool keptFileStays = files.faulted() && (path.ends_with(".vantrel-old") ||
                                                           path.starts_with(folder + "/.vantrel-record."));
            FUZZ_CHECK(path == folder || path == folder + "/botfiles" || path == folder + "/scripts" ||
                       finalFile(path) || keptFileStays);
        }
        FUZZ_CHECK(after.count(folder + "/botfiles/" + botName + ".jkb"));
        FUZZ_CHECK(after.at(folder + "/botfiles/" + botName + ".jkb") == jkb);
        FUZZ_CHECK(after.at(folder + "/scripts/" + botName + ".bot") == bot);
        return 0;
    }

    FUZZ_CHECK(outcome.result == CreateResult::Failed);
    FUZZ_CHECK(m.icon == Icon::Critical && m.text.starts_with("Could not ") &&
               m.text.find(": ") != std::string::npos);
    // A failed run puts everything back: the earlier pair, and no file or folder of its own.
    FUZZ_CHECK(after == before);
    return 0;
}
