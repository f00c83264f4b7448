#include "create_command.h"

#include "personality_file.h"
#include "roster_entry.h"
#include "windows1252.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace vantrel {

namespace fs = std::filesystem;

namespace {

// The eleven checks, in their order; the first failure is the message.
std::optional<Message> firstFailedCheck(const BotDefinition& d) {
    const OtherOptions& o = d.other;
    if (o.botPath.empty()) return critical("Enter bot path!");
    if (o.saberColourNumber.empty()) return critical("Enter bot color!");
    if (o.model.empty() || o.characterChoice.empty()) return critical("Enter bot model!");
    if (d.force.pointsLeft() < 0) return critical("Error! Select Force points!");
    const auto anyEmpty = [](auto first, auto last) {
        return std::any_of(first, last, [](const std::string& s) { return s.empty(); });
    };
    if (anyEmpty(d.weapons.begin(), d.weapons.end()) || anyEmpty(d.general.begin(), d.general.end()))
        return Message{"Enter all values!", Icon::None};
    return std::nullopt;
}

// The name becomes a folder and two file names below the output root: it must stay one path
// part, and control characters would break the files' lines too.
bool isSafeName(std::string_view name) {
    if (name == "." || name == "..") return false;
    return std::none_of(name.begin(), name.end(), [](char c) {
        return c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
    });
}

// A written field, the caption the window shows for it, and where its bytes go.
struct Field {
    std::string_view caption;
    const std::string* typed;
    std::string* written;
};

// Every field the two files hold, in the order they appear in them.
std::vector<Field> writtenFields(const BotDefinition& d, BotDefinition& w) {
    const OtherOptions& o = d.other;
    OtherOptions& wo = w.other;
    std::vector<Field> f{{"Bot name", &d.botName, &w.botName}};
    for (std::size_t i = 0; i < kGeneralParameters.size(); ++i)
        f.push_back({kGeneralParameters[i].caption, &d.general[i], &w.general[i]});
    for (std::size_t i = 0; i < kWeaponWeights.size(); ++i)
        f.push_back({kWeaponWeights[i].caption, &d.weapons[i], &w.weapons[i]});
    f.insert(f.end(), {{"Bot path", &o.botPath, &wo.botPath},
                       {"Sabre Color", &o.saberColourNumber, &wo.saberColourNumber},
                       {"Model", &o.model, &wo.model},
                       {"Name", &o.botNameCredit, &wo.botNameCredit},
                       {"Created by", &o.creatorName, &wo.creatorName},
                       {"E-mail", &o.creatorEmail, &wo.creatorEmail},
                       {"ICQ", &o.creatorIcq, &wo.creatorIcq},
                       {"About bot", &o.comment, &wo.comment},
                       {"Emotional attachment...", &o.attachmentList, &wo.attachmentList}});
    for (std::size_t i = 0; i < kChatGroups.size(); ++i)
        f.push_back({kChatGroups[i].caption, &o.chat[i], &wo.chat[i]});
    return f;
}

Message unwritable(std::string_view caption, std::string bad) {
    if (bad.size() == 1) {
        // A lone byte past ASCII is no UTF-8 character at all: show the byte.
        static const char* hex = "0123456789ABCDEF";
        const auto b = static_cast<unsigned char>(bad[0]);
        bad = std::string("byte 0x") + hex[b >> 4] + hex[b & 15];
    }
    return critical("\"" + std::string(caption) + "\" holds \"" + bad +
                    "\", a character the game's files cannot hold (they are written in Windows-1252). "
                    "Replace it and create the bot again.");
}

// The bot as the files hold it: every text field in Windows-1252, each encoded once, so the
// writers only copy bytes. The message names the first field that cannot be written.
std::optional<Message> encodeForFiles(const BotDefinition& d, BotDefinition& written) {
    written.force = d.force;
    for (const Field& f : writtenFields(d, written)) {
        std::string bad;
        auto bytes = toWindows1252(*f.typed, &bad);
        if (!bytes) return unwritable(f.caption, std::move(bad));
        *f.written = std::move(*bytes);
    }
    return std::nullopt;
}

fs::path utf8Path(std::string_view s) {
    return fs::path(std::u8string(s.begin(), s.end()));
}

std::string shown(const fs::path& p) {
    const auto u8 = p.u8string();
    return std::string(u8.begin(), u8.end());
}

// Runs the file steps; the first failure becomes the message, and what this run left behind
// (its working files) is removed again, so the earlier bot stays as it was.
class Writer {
public:
    Writer(FileSystem& files)
        : files_(files) {}
    ~Writer() {
        for (const auto& p : workingFiles_)
            files_.remove(p);
    }

    std::optional<Message> failure;

    bool ensureFolder(const fs::path& folder) {
        std::error_code ec;
        // The trailing separator makes the test name the folder, not a file of that name.
        const bool there = files_.exists(folder / "", ec);
        if (!ec && !there) ec = files_.makeFolder(folder);
        return ok(ec, "Could not create the folder " + shown(folder));
    }

    bool writeWorkingFile(const fs::path& path, std::string_view bytes) {
        std::error_code ec;
        if (files_.exists(path, ec) && !ec) ec = files_.remove(path);
        if (!ok(ec, "Could not delete the old working file " + shown(path))) return false;
        auto file = files_.open(path, ec);
        if (!ok(ec, "Could not create the file " + shown(path))) return false;
        workingFiles_.push_back(path);
        if (!ok(file->write(bytes), "Could not write the file " + shown(path))) return false;
        if (!ok(file->flush(), "Could not save the file " + shown(path))) return false;
        return ok(file->close(), "Could not save the file " + shown(path));
    }

    bool rename(const fs::path& from, const fs::path& to) {
        if (!ok(files_.rename(from, to), "Could not rename the file " + shown(from) + " to " + shown(to)))
            return false;
        std::erase(workingFiles_, from);
        return true;
    }

private:
    bool ok(const std::error_code& ec, const std::string& what) {
        if (!ec) return true;
        failure = critical(what + ": " + ec.message());
        return false;
    }

    FileSystem& files_;
    std::vector<fs::path> workingFiles_;
};

} // namespace

std::string finalMessage(std::string_view name) {
    const std::string n(name);
    return "OK!\r\nZip folders 'botfiles' and 'scripts' in ne archive, rename in " + n +
           ".pk3\r\nand copy your " + n + ".pk3 in 'GameData\\base' folder...\r\nThats all ! :)";
}

bool FolderExists(const fs::path& path) {
    std::error_code ec;
    const bool there = RealFileSystem().exists(path, ec);
    if (ec) throw fs::filesystem_error("Could not look for " + shown(path), path, ec);
    return there;
}

// In order: the name, the eleven checks, names the disk cannot take, the bot composed in the files'
// code page, then the disk. Every refusal comes before the first file-system call.
CreateResult CreateBot(BotSource& source, const CreateContext& ctx) {
    const auto refuse = [&](const Message& m) {
        ctx.messages.show(m);
        return CreateResult::Refused;
    };
    if (auto m = botNameRefusal(source.botName())) return refuse(*m);

    BotDefinition& d = source.definition();
    if (auto m = firstFailedCheck(d)) return refuse(*m);
    if (!isSafeName(d.botName))
        return refuse(
            critical("The bot name cannot be a folder name: it must not hold \"/\", \"\\\" or control "
                     "characters (such as TAB), and must not be \".\" or \"..\"."));

    // Everything the files hold is composed before the disk is touched.
    BotDefinition written;
    if (auto m = encodeForFiles(d, written)) return refuse(*m);
    const auto contact = toWindows1252(ctx.contactAddress);
    if (!contact) return refuse(critical("The contact address cannot be written in Windows-1252."));
    const std::string personality = writePersonalityFile(written, *contact);
    d.force = written.force; // the writer's clearing of a disabled side group stays in the bot
    const std::string roster = writeRosterEntry(written);

    const fs::path name = utf8Path(d.botName);
    const fs::path folder = ctx.outputRoot / name;
    const fs::path botfiles = folder / "botfiles";
    const fs::path scripts = folder / "scripts";
    const auto file = [&](const fs::path& dir, std::string_view ext) {
        return dir / utf8Path(d.botName + std::string(ext));
    };

    // Each final file is replaced by one rename of a complete, synced working file, so a failure
    // leaves the earlier .jkb and .bot as they were.
    std::optional<Message> failure;
    {
        Writer w(ctx.files);
        const bool done = w.ensureFolder(folder) && w.ensureFolder(botfiles) &&
                          w.writeWorkingFile(file(botfiles, ".txt"), personality) &&
                          w.ensureFolder(scripts) && w.writeWorkingFile(file(scripts, ".txt"), roster) &&
                          w.rename(file(botfiles, ".txt"), file(botfiles, ".jkb")) &&
                          w.rename(file(scripts, ".txt"), file(scripts, ".bot"));
        if (!done) failure = w.failure;
    } // a failed run's working files are gone before the user reads why
    if (failure) {
        ctx.messages.show(*failure);
        return CreateResult::Failed;
    }
    ctx.messages.show({finalMessage(d.botName), Icon::Information});
    return CreateResult::Created;
}

} // namespace vantrel
