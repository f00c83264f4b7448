#include "create_command.h"

#include "bot_folder_update.h"
#include "character_names.h"
#include "file_names.h"
#include "game_check.h"
#include "game_reader.h"
#include "personality_file.h"
#include "roster_entry.h"
#include "windows1252.h"
#include "written_fields.h"

#include <algorithm>
#include <optional>

namespace vantrel {

namespace fs = std::filesystem;

namespace {

// The checks of the Other options fields and the points, in their order; the first failure is the
// message. The values' checks follow (firstEmptyValue).
std::optional<Message> firstFailedCheck(const BotDefinition& d) {
    const OtherOptions& o = d.other;
    if (o.botPath.empty()) return critical("Enter bot path!");
    if (o.saberColourNumber.empty()) return critical("Enter bot color!");
    if (o.model.empty() || o.characterChoice.empty()) return critical("Enter bot model!");
    if (d.force.pointsLeft() < 0) return critical("Error! Select Force points!");
    return std::nullopt;
}

// The game keeps "scripts/" + the name + ".bot" in a buffer of its own: a longer name is refused
// from its length alone, before anything of the bot is read.
std::optional<Message> nameTooLongForTheGame(std::size_t length) {
    constexpr std::size_t kMax = game::kBotFileNameMax - 4;
    if (length <= kMax) return std::nullopt;
    return critical(
        "\"Bot name\" is " + std::to_string(length) + " characters long; the game has room for " +
        std::to_string(kMax) +
        " and would write past its memory (a server may crash). Shorten the name and create the bot "
        "again.");
}

// The name becomes a folder and two file names below the output root: it must stay one path
// part, and control characters would break the files' lines too (DELETE breaks nothing).
bool isSafeName(std::string_view name) {
    if (name == "." || name == "..") return false;
    return std::none_of(name.begin(), name.end(),
                        [](char c) { return c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20; });
}

Message unwritable(const Field& f, const std::string& bad) {
    std::string where = "\"" + std::string(f.caption) + "\"";
    const std::string_view text = *f.typed;
    if (text.find_first_of("\r\n") != std::string_view::npos) {
        const std::size_t at = text.find(bad);
        where +=
            " line " + std::to_string(1 + std::count(text.begin(),
                                                     text.begin() + static_cast<std::ptrdiff_t>(at), '\n'));
    }
    return critical(where + " holds " + shownCharacter(bad) +
                    ", a character the game's files cannot hold. Replace it and create the bot again.");
}

// The bot as the files hold it: every text field in Windows-1252, each encoded once, so the
// writers only copy bytes. The message names the first field that cannot be written.
std::optional<Message> encodeForFiles(const BotDefinition& d, BotDefinition& written) {
    written.force = d.force;
    for (const Field& f : writtenFields(d, written)) {
        std::string bad;
        if (!toWindows1252(*f.typed, *f.written, &bad)) return unwritable(f, bad);
    }
    return std::nullopt;
}

} // namespace

std::string finalMessage(std::string_view name) {
    const std::string n(name);
    return "OK!\r\nZip folders 'botfiles' and 'scripts' in ne archive, rename in " + n +
           ".pk3\r\nand copy your " + n + ".pk3 in 'GameData\\base' folder...\r\nThats all ! :)";
}

bool FolderExists(FileSystem& files, const fs::path& path, std::error_code& ec) {
    return files.exists(path, ec);
}

bool FolderExists(FileSystem& files, const fs::path& path) {
    std::error_code ec;
    const bool there = FolderExists(files, path, ec);
    if (ec) throw fs::filesystem_error("Could not look for " + shownPath(path), path, ec);
    return there;
}

// In order: the name, the eleven checks, the force points the game charges, names the disk or the
// game cannot take, the bot composed in the files' code page and read back as the game reads it,
// then the disk. Every refusal comes before the first file-system call.
CreateResult CreateBot(BotSource& source, const CreateContext& ctx) {
    const auto refuse = [&](const Message& m) {
        ctx.messages.show(m);
        return CreateResult::Refused;
    };
    {
        const std::string name = source.botName();
        if (auto m = botNameRefusal(name)) return refuse(*m);
        // Before the Other options load copies the name into further boxes: a pasted text can be huge.
        if (auto m = nameTooLongForTheGame(name.size())) return refuse(*m);
    }

    BotDefinition& d = source.definition();
    if (auto m = firstFailedCheck(d)) return refuse(*m);
    if (const auto empty = firstEmptyValue(d)) {
        refuse({"Enter all values!", Icon::None});
        source.showEmptyValue(*empty);
        return CreateResult::Refused;
    }
    if (auto m = forceBudgetRefused(d.force.pointsLeft())) return refuse(*m);
    if (!isSafeName(d.botName))
        return refuse(
            critical("The bot name cannot be a folder name: it must not hold \"/\", \"\\\" or control "
                     "characters (such as TAB), and must not be \".\" or \"..\"."));
    if (auto why = systemNameProblem(d.botName)) return refuse(critical(*why));
    if (auto m = botNameRefusedByGame(d.botName)) return refuse(*m);

    // Everything the files hold is composed before the disk is touched.
    CreateBuffers own;
    CreateBuffers& buffers = ctx.buffers ? *ctx.buffers : own;
    BotDefinition& written = buffers.written;
    if (auto m = encodeForFiles(d, written)) return refuse(*m);
    const auto contact = toWindows1252(ctx.contactAddress);
    if (!contact)
        return refuse(critical("The contact address holds a character the game's files cannot hold."));
    // The game refuses a personality file by its size alone, its first rule: a file too large for it
    // is refused before a byte of it is composed.
    if (auto m = personalityFileRefused(written, personalityFileSize(written, *contact))) return refuse(*m);
    std::string& personality = buffers.personality;
    writePersonalityFile(written, *contact, personality);
    d.force = written.force; // the writer's clearing of a disabled side group stays in the bot
    std::string& roster = buffers.roster;
    roster = writeRosterEntry(written);
    if (auto m = gameMisreads(written, personality, roster)) return refuse(*m);
    // The game counts the name in Windows-1252 bytes; the disk in its own units.
    if (auto why = nameLengthProblem(d.botName, kLongestOwnEnding)) return refuse(critical(*why));

    // A failed run's files are back as they were before the user reads why.
    const auto outcome =
        updateBotFolder(ctx.files, d.botName, ctx.outputRoot, ctx.lockWait, personality, roster);
    if (outcome.failure) {
        ctx.messages.show(*outcome.failure);
        return CreateResult::Failed;
    }
    ctx.messages.show({finalMessage(d.botName) + outcome.leftBehind, Icon::Information});
    return CreateResult::Created;
}

} // namespace vantrel
