#include "create_command.h"

#include "bot_name.h"
#include "character_names.h"
#include "error_text.h"
#include "game_check.h"
#include "personality_file.h"
#include "roster_entry.h"
#include "windows1252.h"
#include "written_fields.h"

#include <algorithm>
#include <optional>
#include <thread>
#include <utility>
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

fs::path utf8Path(std::string_view s) {
    return fs::path(std::u8string(s.begin(), s.end()));
}

std::string shown(const fs::path& p) {
    const auto u8 = fs::path(p).make_preferred().u8string(); // backslashes throughout on Windows
    return std::string(u8.begin(), u8.end());
}

// One final file of the bot and the other names it has during a run.
struct FinalFile {
    fs::path working; // <name>.txt, written and synced before any final file changes
    fs::path final;   // <name>.jkb or <name>.bot
    fs::path kept;    // <name>.old: the earlier final file until the run has gone through
    bool haveKept = false;
    bool replaced = false;
};

// Runs the file steps with the bot folder locked against other Creates. The first failure becomes
// the message; undo() then puts back what this run changed: the earlier final files (kept under a
// second name until the end), its working files, and the folders it made while they are empty.
class Writer {
public:
    Writer(FileSystem& files, std::string_view botName, std::chrono::milliseconds lockWait)
        : files_(files)
        , botName_(botName)
        , lockWait_(lockWait) {}
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;
    ~Writer() {
        if (!done_) undo();
    }

    std::optional<Message> failure;

    // Makes the bot folder if need be and takes its lock, waiting a while for another Create.
    bool lock(const fs::path& folder) {
        const auto deadline = std::chrono::steady_clock::now() + lockWait_;
        for (;;) {
            if (!ensureFolder(folder)) return false;
            std::error_code ec;
            lock_ = files_.lockFolder(folder, ec);
            if (lock_) {
                madeBotFolder_ = !made_.empty();
                made_.clear();
                return true;
            }
            if (ec != std::errc::resource_unavailable_try_again)
                return ok(ec, "Could not lock the folder " + shown(folder));
            // The other Create works in the folder now, whoever made it.
            made_.clear();
            if (std::chrono::steady_clock::now() >= deadline) {
                failure = critical("Another Create of " + botName_ +
                                   " is running. Create the bot again when it has ended.");
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }

    // A run that stopped between keeping the earlier files and its end left them under their second
    // names. While its roster working file is still there it had not renamed that one: the kept files
    // are the earlier pair and go back. Otherwise the new pair was complete and they are dropped.
    bool repair(const FinalFile& jkb, const FinalFile& bot) {
        const auto keptJkb = exists(jkb.kept);
        const auto keptBot = keptJkb ? exists(bot.kept) : std::nullopt;
        if (!keptBot) return false;
        if (!*keptJkb && !*keptBot) return true;
        const auto unfinished = exists(bot.working);
        if (!unfinished) return false;
        for (const auto& [f, kept] : {std::pair{&jkb, *keptJkb}, std::pair{&bot, *keptBot}}) {
            if (!kept) continue;
            if (*unfinished ? !ok(putBack(*f), "Could not put back the earlier file " + shown(f->final))
                            : !remove(f->kept, "Could not delete the old file "))
                return false;
            if (!syncFolder(f->final.parent_path())) return false;
        }
        return true;
    }

    bool ensureFolder(const fs::path& folder) {
        // The trailing separator makes the test name the folder, not a file of that name.
        const auto there = exists(folder / "", folder);
        if (!there) return false;
        if (*there) return true;
        const auto ec = files_.makeFolder(folder);
        if (!ec) {
            made_.push_back(folder);
            if (std::find(madeParents_.begin(), madeParents_.end(), folder.parent_path()) ==
                madeParents_.end())
                madeParents_.push_back(folder.parent_path());
            return true;
        }
        if (ec == std::errc::file_exists) {
            // Another Create may have made it just now.
            const auto now = exists(folder / "", folder);
            if (!now) return false;
            if (*now) return true;
        }
        return ok(ec, "Could not create the folder " + shown(folder));
    }

    bool writeWorkingFile(const fs::path& path, std::string_view bytes) {
        const auto there = exists(path);
        if (!there) return false;
        // A stale one, or a link anyone put there: it goes, and the new file is made in its place.
        if (*there && !remove(path, "Could not delete the old working file ")) return false;
        std::error_code ec;
        auto file = files_.open(path, ec);
        if (!ok(ec, "Could not create the file " + shown(path))) return false;
        workingFiles_.push_back(path);
        if (!ok(file->write(bytes), "Could not write the file " + shown(path))) return false;
        if (!ok(file->flush(), "Could not save the file " + shown(path))) return false;
        return ok(file->close(), "Could not save the file " + shown(path));
    }

    // Keeps both earlier final files under their second names, then renames each working file over
    // its final file and syncs the folder, the personality file first.
    bool replace(FinalFile& jkb, FinalFile& bot) {
        finals_ = {&jkb, &bot};
        for (FinalFile* f : finals_) {
            const auto ec = files_.keep(f->final, f->kept);
            // Nothing earlier to keep; or a folder there, which the rename below refuses to replace.
            if (ec == std::errc::no_such_file_or_directory || ec == std::errc::is_a_directory) continue;
            if (!ok(ec, "Could not keep the earlier file " + shown(f->final) + " as " + shown(f->kept)))
                return false;
            f->haveKept = true;
        }
        for (FinalFile* f : finals_) {
            if (!rename(f->working, f->final)) return false;
            f->replaced = true;
            std::erase(workingFiles_, f->working);
            if (!syncFolder(f->final.parent_path())) return false;
        }
        return true;
    }

    // Syncs the folders this run made (in their parents) and drops the kept files: the run is through.
    bool commit() {
        for (const fs::path& folder : madeParents_)
            if (!syncFolder(folder)) return false;
        done_ = true;
        // A kept file that will not go is dropped by the next Create.
        for (FinalFile* f : finals_)
            if (f->haveKept) files_.remove(f->kept);
        lock_.reset();
        return true;
    }

    // Puts the earlier final files back, deletes this run's working files and the empty folders it
    // made, and gives up the lock. Returns the message, which says what was put back.
    Message undo() {
        done_ = true;
        Message m = failure.value_or(critical("Could not create the bot."));
        bool replacedAny = false;
        std::string notBack;
        for (FinalFile* f : finals_) {
            if (!f->replaced) {
                if (f->haveKept) files_.remove(f->kept);
                continue;
            }
            replacedAny = true;
            const auto ec = f->haveKept ? putBack(*f) : files_.remove(f->final);
            if (!ec) continue;
            notBack += "\r\nThe earlier file " + shown(f->final) + " could not be put back (" +
                       errorText(ec) + (f->haveKept ? "); it is kept as " + shown(f->kept) + "." : ").");
        }
        if (replacedAny) {
            for (FinalFile* f : finals_)
                files_.syncFolder(f->final.parent_path());
            m.text += notBack.empty() ? "\r\nThe bot's files are as they were before this Create." : notBack;
        }
        for (const auto& p : workingFiles_)
            files_.remove(p);
        for (auto it = made_.rbegin(); it != made_.rend(); ++it)
            files_.removeFolder(*it);
        if (lock_ && madeBotFolder_) lock_->removeFolderIfEmpty();
        lock_.reset();
        return m;
    }

private:
    bool ok(const std::error_code& ec, const std::string& what) {
        if (!ec) return true;
        failure = critical(what + ": " + errorText(ec));
        return false;
    }

    // The existence test; `shownAs` is the path the message names.
    std::optional<bool> exists(const fs::path& p, const fs::path& shownAs = {}) {
        try {
            return FolderExists(files_, p);
        } catch (const fs::filesystem_error& e) {
            ok(e.code(), "Could not look for " + shown(shownAs.empty() ? p : shownAs));
            return std::nullopt;
        }
    }

    // The kept file becomes the final file again. Where the two are still one file (a run that
    // stopped before its rename), rename(2) leaves both names, so the second one is deleted.
    std::error_code putBack(const FinalFile& f) {
        if (auto ec = files_.rename(f.kept, f.final)) return ec;
        std::error_code ec;
        if (files_.exists(f.kept, ec) && !ec) ec = files_.remove(f.kept);
        return ec;
    }

    bool remove(const fs::path& p, const std::string& what) { return ok(files_.remove(p), what + shown(p)); }

    bool rename(const fs::path& from, const fs::path& to) {
        return ok(files_.rename(from, to), "Could not rename the file " + shown(from) + " to " + shown(to));
    }

    bool syncFolder(const fs::path& folder) {
        return ok(files_.syncFolder(folder), "Could not save the folder " + shown(folder));
    }

    FileSystem& files_;
    std::string botName_;
    std::chrono::milliseconds lockWait_;
    std::unique_ptr<FolderLock> lock_;
    bool madeBotFolder_ = false;
    bool done_ = false;
    std::vector<fs::path> made_;        // folders made below the bot folder, in order
    std::vector<fs::path> madeParents_; // the folders a new folder changed, to sync
    std::vector<fs::path> workingFiles_;
    std::vector<FinalFile*> finals_;
};

} // namespace

std::string finalMessage(std::string_view name) {
    const std::string n(name);
    return "OK!\r\nZip folders 'botfiles' and 'scripts' in ne archive, rename in " + n +
           ".pk3\r\nand copy your " + n + ".pk3 in 'GameData\\base' folder...\r\nThats all ! :)";
}

bool FolderExists(FileSystem& files, const fs::path& path) {
    std::error_code ec;
    const bool there = files.exists(path, ec);
    if (ec) throw fs::filesystem_error("Could not look for " + shown(path), path, ec);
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
    if (auto m = botNameRefusal(source.botName())) return refuse(*m);

    BotDefinition& d = source.definition();
    if (auto m = firstFailedCheck(d)) return refuse(*m);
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

    const fs::path name = utf8Path(d.botName);
    const fs::path folder = ctx.outputRoot / name;
    const fs::path botfiles = folder / "botfiles";
    const fs::path scripts = folder / "scripts";
    const auto file = [&](const fs::path& dir, std::string_view ext) {
        return dir / utf8Path(d.botName + std::string(ext));
    };

    // Each final file is replaced by one rename of a complete, synced working file; until both are
    // through, the earlier ones are kept under a second name, so a failure puts the pair back.
    std::optional<Message> failure;
    {
        Writer w(ctx.files, d.botName, ctx.lockWait);
        FinalFile jkb{file(botfiles, ".txt"), file(botfiles, ".jkb"), file(botfiles, ".old")};
        FinalFile bot{file(scripts, ".txt"), file(scripts, ".bot"), file(scripts, ".old")};
        const bool done = w.lock(folder) && w.repair(jkb, bot) && w.ensureFolder(botfiles) &&
                          w.writeWorkingFile(jkb.working, personality) && w.ensureFolder(scripts) &&
                          w.writeWorkingFile(bot.working, roster) && w.replace(jkb, bot) && w.commit();
        if (!done) failure = w.undo();
    } // a failed run's files are back as they were before the user reads why
    if (failure) {
        ctx.messages.show(*failure);
        return CreateResult::Failed;
    }
    ctx.messages.show({finalMessage(d.botName), Icon::Information});
    return CreateResult::Created;
}

} // namespace vantrel
