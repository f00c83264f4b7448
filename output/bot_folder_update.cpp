#include "bot_folder_update.h"

#include "create_command.h"
#include "error_text.h"
#include "file_names.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

namespace vantrel {

namespace fs = std::filesystem;

namespace {

fs::path utf8Path(std::string_view s) {
    return fs::path(std::u8string(s.begin(), s.end()));
}

// An earlier final file is read whole to prove it; the game's files are far smaller than this.
constexpr std::size_t kReadLimit = std::size_t{64} << 20;

// What proves a kept file whole and the command's own: its size and its FNV-1a checksum, recorded
// before any final file is replaced. A crash that cut a copy short, a user's file or a planted link
// at the same name does not match.
struct Proof {
    std::size_t size = 0;
    std::uint64_t sum = 0;
    bool operator==(const Proof&) const = default;
};

Proof proofOf(std::string_view bytes) {
    std::uint64_t h = 0xcbf29ce484222325ULL;
    for (const char c : bytes) {
        h ^= static_cast<unsigned char>(c);
        h *= 0x100000001b3ULL;
    }
    return {bytes.size(), h};
}

// One final file of the bot and the other names it has during a run.
struct FinalFile {
    fs::path working;       // <name>.txt, written and synced before any final file changes
    fs::path final;         // <name>.jkb or <name>.bot
    fs::path kept;          // <name>.old: the earlier final file until the run has gone through
    fs::path copy;          // <name>.tmp: the kept copy while it is written, where there are no hard links
    std::string_view bytes; // the new file
    std::optional<Proof> earlier; // what `kept` holds, once this run has kept the earlier file
    bool wasReadOnly = false;     // the earlier file's read-only mark, cleared to replace it
    bool earlierNotKept = false;  // a link (or a device) stood at the final name: replaced, never kept
    bool replaced = false;
    bool putBack = false;
};

// The record of a run that has kept the earlier files and is about to replace them: what each kept
// file and each new file is. Without it the next run trusts nothing at the command's second names.
struct KeptRecord {
    struct File {
        std::optional<Proof> earlier;
        Proof fresh;
    };
    File jkb, bot;
};

constexpr std::string_view kRecordHeader = "Vantrel kept files 1\n";

std::string recordLine(std::string_view what, const FinalFile& f) {
    const auto proof = [](const Proof& p) {
        char hex[17];
        std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(p.sum));
        return std::to_string(p.size) + " " + hex;
    };
    return std::string(what) + " " + (f.earlier ? "kept " + proof(*f.earlier) : "none") + " new " +
           proof(proofOf(f.bytes)) + "\n";
}

std::optional<KeptRecord> parseRecord(std::string_view text) {
    if (!text.starts_with(kRecordHeader)) return std::nullopt;
    std::istringstream in(std::string(text.substr(kRecordHeader.size())));
    const auto proof = [&](Proof& p) {
        std::string sum;
        if (!(in >> p.size >> sum) || sum.size() != 16) return false;
        char* end = nullptr;
        p.sum = std::strtoull(sum.c_str(), &end, 16);
        return end == sum.c_str() + sum.size();
    };
    KeptRecord r;
    for (const auto& [name, file] : {std::pair{"jkb", &r.jkb}, std::pair{"bot", &r.bot}}) {
        std::string word, kept, fresh;
        if (!(in >> word) || word != name || !(in >> kept)) return std::nullopt;
        if (kept == "kept") {
            file->earlier.emplace();
            if (!proof(*file->earlier)) return std::nullopt;
        } else if (kept != "none") {
            return std::nullopt;
        }
        if (!(in >> fresh) || fresh != "new" || !proof(file->fresh)) return std::nullopt;
    }
    return r;
}

// How this system's path length reads in a message.
std::string pathLength(const fs::path& p) {
    return std::to_string(storedLength(shownPath(p))) + " " + std::string(storedUnit());
}

// The reason a message gives for a failed step on `subject`, in the user's terms where the system's
// own words would mislead.
std::string reasonFor(const std::error_code& ec, const fs::path& subject) {
    if (ec == std::errc::resource_unavailable_try_again)
        return shownPath(subject) + " is in use by another program. Close it there and create the bot again.";
    if (ec == std::errc::filename_too_long)
        return "the folder path is too long for this system (" + pathLength(subject) +
               "). Move the program to a folder with a shorter path and create the bot again.";
    return errorText(ec);
}

const std::string kFolderWhereFileBelongs =
    "a folder of that name is there, where a file belongs. Move or rename that folder and create the "
    "bot again.";

// The file steps of one Create, with the bot folder locked against other Creates. The first failure
// becomes the message; undo() then puts back what this run changed: the earlier final files (kept
// under a second name and recorded until the end), its working files and record, and the folders it
// made while they are empty.
class BotFolderUpdate {
public:
    BotFolderUpdate(FileSystem& files, std::string_view botName, const fs::path& outputRoot,
                    std::chrono::milliseconds lockWait, std::string_view personality, std::string_view roster)
        : files_(files)
        , botName_(botName)
        , folder_(outputRoot / utf8Path(botName))
        , botfiles_(folder_ / "botfiles")
        , scripts_(folder_ / "scripts")
        , record_(folder_ / ".vantrel-kept")
        , recordWorking_(folder_ / ".vantrel-kept.txt")
        , lockWait_(lockWait)
        , jkb_(finalFile(botfiles_, ".jkb", personality))
        , bot_(finalFile(scripts_, ".bot", roster)) {}
    BotFolderUpdate(const BotFolderUpdate&) = delete;
    BotFolderUpdate& operator=(const BotFolderUpdate&) = delete;
    ~BotFolderUpdate() {
        if (!done_) undo();
    }

    // Each final file is replaced by one rename of a complete, synced working file; until both are
    // through, the earlier ones are kept under a second name, so a failure puts the pair back. The
    // message of a failure, once the files are back as they were.
    std::optional<Message> run() {
        if (lock() && repair(jkb_, bot_) && ensureFolder(botfiles_) && writeFile(jkb_.working, jkb_.bytes) &&
            ensureFolder(scripts_) && writeFile(bot_.working, bot_.bytes) && replace(jkb_, bot_) && commit())
            return std::nullopt;
        return undo();
    }

private:
    FinalFile finalFile(const fs::path& dir, std::string_view ext, std::string_view bytes) const {
        const auto file = [&](std::string_view e) { return dir / utf8Path(botName_ + std::string(e)); };
        FinalFile f;
        f.working = file(".txt");
        f.final = file(ext);
        f.kept = file(".old");
        f.copy = file(".tmp");
        f.bytes = bytes;
        return f;
    }

    // Makes the bot folder if need be and takes its lock, waiting a while for another Create.
    bool lock() {
        const auto deadline = std::chrono::steady_clock::now() + lockWait_;
        for (;;) {
            if (!ensureFolder(folder_)) return false;
            std::error_code ec;
            lock_ = files_.lockFolder(folder_, ec);
            if (lock_) {
                madeBotFolder_ = !made_.empty();
                made_.clear();
                return true;
            }
            if (ec != std::errc::resource_unavailable_try_again)
                return ok(ec, "Could not lock the folder " + shownPath(folder_), folder_);
            // The other Create works in the folder now, whoever made it.
            made_.clear();
            if (std::chrono::steady_clock::now() >= deadline) {
                failure_ = critical("Another Create of " + botName_ +
                                    " is running. Create the bot again when it has ended.");
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }

    // A run that stopped after recording its kept files may have replaced one final file or both.
    // When both are its new ones it had gone through; otherwise each new one goes and the kept one,
    // proven whole by the record, comes back, the roster entry first as a failed run does it. Then
    // whatever is at the command's own names is a stopped run's and goes.
    bool repair(const FinalFile& jkb, const FinalFile& bot) {
        std::optional<KeptRecord> record;
        if (!readRecord(record)) return false;
        if (record) {
            const auto jkbNow = isNew(jkb, record->jkb), botNow = isNew(bot, record->bot);
            if (!jkbNow || !botNow) return false;
            if (!*jkbNow || !*botNow) {
                for (const auto& [f, r, now] :
                     {std::tuple{&bot, &record->bot, *botNow}, std::tuple{&jkb, &record->jkb, *jkbNow}}) {
                    if (!now) continue;
                    if (r->earlier ? !putBackProven(*f, *r->earlier)
                                   : !remove(f->final, "Could not delete the unfinished file "))
                        return false;
                    if (!syncFolder(f->final.parent_path())) return false;
                }
            }
            if (!remove(record_, "Could not delete the old file ")) return false;
        }
        for (const FinalFile* f : {&jkb, &bot})
            for (const fs::path* p : {&f->working, &f->copy, &f->kept})
                if (!clear(*p)) return false;
        return clear(recordWorking_);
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
        const std::string what = "Could not create the folder " + shownPath(folder) + ": ";
        if (ec == std::errc::file_exists) {
            // Another Create may have made it just now.
            const auto now = exists(folder / "", folder);
            if (!now) return false;
            if (*now) return true;
            std::error_code lookEc;
            const FileKind kind = files_.look(folder, lookEc).kind;
            if (kind == FileKind::File)
                return fail(what + "a file of that name is there, where a folder belongs. Move or rename "
                                   "that file and create the bot again.");
            if (kind == FileKind::Link)
                return fail(what + "a link that leads to no folder is there, where a folder belongs. "
                                   "Move or delete that link and create the bot again.");
        }
        return ok(ec, what.substr(0, what.size() - 2), folder);
    }

    // A new file with these bytes, synced: this run's own until it is renamed.
    bool writeFile(const fs::path& path, std::string_view bytes) {
        std::error_code ec;
        auto file = files_.open(path, ec);
        if (!ok(ec, "Could not create the file " + shownPath(path), path)) return false;
        workingFiles_.push_back(path);
        if (!ok(file->write(bytes), "Could not write the file " + shownPath(path), path)) return false;
        if (!ok(file->flush(), "Could not save the file " + shownPath(path), path)) return false;
        return ok(file->close(), "Could not save the file " + shownPath(path), path);
    }

    // Keeps both earlier final files under their second names and records them, then renames each
    // working file over its final file and syncs the folder, the personality file first.
    bool replace(FinalFile& jkb, FinalFile& bot) {
        finals_ = {&jkb, &bot};
        for (FinalFile* f : finals_)
            if (!keepEarlier(*f)) return false;
        // The second names are on the disk before the record that vouches for them.
        for (FinalFile* f : finals_)
            if (f->earlier && !syncFolder(f->kept.parent_path())) return false;
        const std::string text = std::string(kRecordHeader) + recordLine("jkb", jkb) + recordLine("bot", bot);
        if (!writeFile(recordWorking_, text) || !rename(recordWorking_, record_)) return false;
        std::erase(workingFiles_, recordWorking_);
        recordWritten_ = true;
        if (!syncFolder(folder_)) return false;
        for (FinalFile* f : finals_) {
            if (!rename(f->working, f->final)) return false;
            f->replaced = true;
            std::erase(workingFiles_, f->working);
            if (!syncFolder(f->final.parent_path())) return false;
        }
        return true;
    }

    // Syncs the folders this run made (in their parents) and drops the record and the kept files:
    // the run is through.
    bool commit() {
        for (const fs::path& folder : madeParents_)
            if (!syncFolder(folder)) return false;
        done_ = true;
        // What will not go is dropped by the next Create: the record first, so that it never vouches
        // for a kept file that is gone.
        if (!files_.remove(record_))
            for (FinalFile* f : finals_)
                if (f->earlier) files_.remove(f->kept);
        lock_.reset();
        return true;
    }

    // Puts the earlier final files back, the roster entry first, deletes this run's working files,
    // record and the empty folders it made, and gives up the lock. Returns the message, which says
    // what was put back and what is left.
    Message undo() {
        done_ = true;
        Message m = failure_.value_or(critical("Could not create the bot."));
        bool replacedAny = false;
        std::string notBack, notGone;
        // A stop between the two put-backs leaves the new personality file beside the earlier roster
        // entry: the state a stop between the two renames leaves, which the next Create mends.
        for (auto it = finals_.rbegin(); it != finals_.rend(); ++it) {
            FinalFile* f = *it;
            if (!f->replaced) continue;
            replacedAny = true;
            if (f->earlier) {
                if (const auto why = putBack(*f)) {
                    notBack += "\r\nThe earlier file " + shownPath(f->final) + " could not be put back" +
                               (f->earlier ? " (" + *why + "); it is kept as " + shownPath(f->kept) +
                                                 ", and the next Create puts it back."
                                           : ": " + *why + ", so the new file stays.");
                    continue;
                }
            } else if (const auto ec = files_.remove(f->final)) {
                notBack += "\r\nThe new file " + shownPath(f->final) + " could not be deleted (" +
                           errorText(ec) + "); the next Create deletes it.";
                continue;
            } else if (f->earlierNotKept) {
                notBack += "\r\nThe link that was at " + shownPath(f->final) + " is not put back.";
            }
            f->replaced = false;
            files_.syncFolder(f->final.parent_path());
        }
        const bool allBack =
            std::none_of(finals_.begin(), finals_.end(), [](auto* f) { return f->replaced; });
        if (replacedAny && notBack.empty())
            m.text += "\r\nThe bot's files are as they were before this Create.";
        m.text += notBack;
        // While an earlier file is not back, the record and the kept files stay for the next Create.
        std::vector<fs::path> leftovers = workingFiles_;
        if (allBack) {
            if (recordWritten_) leftovers.insert(leftovers.begin(), record_);
            for (FinalFile* f : finals_)
                if (f->earlier && f->replaced == false && !f->putBack) leftovers.push_back(f->kept);
        }
        for (const auto& p : leftovers)
            if (const auto ec = files_.remove(p); ec && ec != std::errc::no_such_file_or_directory)
                notGone += "\r\n" + shownPath(p) + " is left behind: it could not be deleted (" +
                           errorText(ec) + ").";
        m.text += notGone;
        // After the kept files are gone: a hard link shares the mark, and deleting one clears it.
        for (FinalFile* f : finals_)
            if (f->wasReadOnly && !f->replaced) files_.setReadOnly(f->final, true);
        for (auto it = made_.rbegin(); it != made_.rend(); ++it)
            files_.removeFolder(*it);
        if (lock_ && madeBotFolder_) lock_->removeFolderIfEmpty();
        lock_.reset();
        return m;
    }

    bool fail(std::string text) {
        failure_ = critical(std::move(text));
        return false;
    }

    // `subject` is the path a reason such as "in use by another program" names.
    bool ok(const std::error_code& ec, const std::string& what, const fs::path& subject) {
        if (!ec) return true;
        return fail(what + ": " + reasonFor(ec, subject));
    }

    // The existence test; `shownAs` is the path the message names.
    std::optional<bool> exists(const fs::path& p, const fs::path& shownAs = {}) {
        std::error_code ec;
        const bool there = FolderExists(files_, p, ec);
        const fs::path named = shownAs.empty() ? p : shownAs;
        if (!ok(ec, "Could not look for " + shownPath(named), named)) return std::nullopt;
        return there;
    }

    std::optional<Entry> look(const fs::path& p) {
        std::error_code ec;
        const Entry e = files_.look(p, ec);
        if (!ok(ec, "Could not look for " + shownPath(p), p)) return std::nullopt;
        return e;
    }

    // The record a stopped run left, if it is one; anything else there vouches for nothing.
    bool readRecord(std::optional<KeptRecord>& record) {
        const auto e = look(record_);
        if (!e) return false;
        if (e->kind == FileKind::None) return true;
        std::error_code ec;
        const std::string text = files_.read(record_, 4096, ec);
        if (ec && ec != std::errc::invalid_argument && ec != std::errc::file_too_large)
            return ok(ec, "Could not read the file " + shownPath(record_), record_);
        if (!ec) record = parseRecord(text);
        if (!record) return clear(record_);
        return true;
    }

    // Whether the final file is the new one a stopped run recorded (and not also the earlier one).
    std::optional<bool> isNew(const FinalFile& f, const KeptRecord::File& r) {
        const auto e = look(f.final);
        if (!e) return std::nullopt;
        if (e->kind != FileKind::File) return false;
        std::error_code ec;
        const std::string bytes = files_.read(f.final, kReadLimit, ec);
        if (ec == std::errc::invalid_argument || ec == std::errc::file_too_large) return false;
        if (!ok(ec, "Could not read the file " + shownPath(f.final), f.final)) return std::nullopt;
        const Proof p = proofOf(bytes);
        return p == r.fresh && p != r.earlier;
    }

    // Puts back a stopped run's kept file when it is the one the record names; one that is not
    // (cut short, or anyone else's) is never put back, and the new file, whole, stays.
    bool putBackProven(const FinalFile& f, const Proof& proof) {
        std::error_code ec;
        const std::string bytes = files_.read(f.kept, kReadLimit, ec);
        if (ec || proofOf(bytes) != proof) return true;
        return rename(f.kept, f.final);
    }

    // This run's kept file back over its new one; why not, when it is not. A kept file that is no
    // longer this run's is forgotten (`earlier` cleared) and never put back.
    std::optional<std::string> putBack(FinalFile& f) {
        std::error_code ec;
        const std::string bytes = files_.read(f.kept, kReadLimit, ec);
        // Anything else there now (gone, a link, another file) is not put back.
        const bool replacedMeanwhile = ec == std::errc::invalid_argument || ec == std::errc::file_too_large ||
                                       ec == std::errc::no_such_file_or_directory;
        if (ec && !replacedMeanwhile) return errorText(ec);
        if (replacedMeanwhile || proofOf(bytes) != *f.earlier) {
            f.earlier.reset();
            return shownPath(f.kept) + " is no longer the file this Create kept";
        }
        if (const auto renamed = files_.rename(f.kept, f.final)) return errorText(renamed);
        f.putBack = true;
        return std::nullopt;
    }

    // Deletes what is at one of the command's own names, a link itself, never a folder.
    bool clear(const fs::path& p) {
        const auto e = look(p);
        if (!e) return false;
        if (e->kind == FileKind::None) return true;
        if (e->kind == FileKind::Folder)
            return fail("Could not delete the old file " + shownPath(p) + ": " + kFolderWhereFileBelongs);
        return remove(p, "Could not delete the old file ");
    }

    // The earlier final file under its second name, and its proof. A folder there is refused; a link
    // or anything else not a file is replaced by the rename and not kept.
    bool keepEarlier(FinalFile& f) {
        const auto e = look(f.final);
        if (!e) return false;
        if (e->kind == FileKind::Folder)
            return fail("Could not replace the file " + shownPath(f.final) + ": " + kFolderWhereFileBelongs);
        if (e->kind != FileKind::File) {
            f.earlierNotKept = e->kind != FileKind::None;
            return true;
        }
        if (e->readOnly) {
            if (const auto ec = files_.setReadOnly(f.final, false))
                return fail("Could not replace the file " + shownPath(f.final) +
                            ": it is read-only, and its read-only mark could not be cleared (" +
                            errorText(ec) + ").");
            f.wasReadOnly = true;
        }
        // Read first: a file another program holds open fails here, before anything is made.
        std::error_code ec;
        const std::string bytes = files_.read(f.final, kReadLimit, ec);
        if (!ok(ec, "Could not read the earlier file " + shownPath(f.final), f.final)) return false;
        const auto linked = files_.link(f.final, f.kept);
        if (linked == std::errc::operation_not_supported) {
            // No hard links here: a copy, whole and synced under a working name before it takes the
            // second name.
            if (!writeFile(f.copy, bytes) || !rename(f.copy, f.kept)) return false;
            std::erase(workingFiles_, f.copy);
        } else if (!ok(linked,
                       "Could not keep the earlier file " + shownPath(f.final) + " as " + shownPath(f.kept),
                       f.final)) {
            return false;
        }
        // A file changed between the read and the link fails this proof, and is then not put back.
        f.earlier = proofOf(bytes);
        return true;
    }

    bool remove(const fs::path& p, const std::string& what) {
        return ok(files_.remove(p), what + shownPath(p), p);
    }

    bool rename(const fs::path& from, const fs::path& to) {
        return ok(files_.rename(from, to),
                  "Could not rename the file " + shownPath(from) + " to " + shownPath(to), to);
    }

    bool syncFolder(const fs::path& folder) {
        return ok(files_.syncFolder(folder), "Could not save the folder " + shownPath(folder), folder);
    }

    FileSystem& files_;
    std::string botName_;
    fs::path folder_;
    fs::path botfiles_;
    fs::path scripts_;
    fs::path record_;        // the kept files' record, while a run replaces the final files
    fs::path recordWorking_; // the record while it is written
    std::chrono::milliseconds lockWait_;
    FinalFile jkb_, bot_;
    std::optional<Message> failure_;
    std::unique_ptr<FolderLock> lock_;
    bool madeBotFolder_ = false;
    bool done_ = false;
    bool recordWritten_ = false;
    std::vector<fs::path> made_;        // folders made below the bot folder, in order
    std::vector<fs::path> madeParents_; // the folders a new folder changed, to sync
    std::vector<fs::path> workingFiles_;
    std::vector<FinalFile*> finals_;
};

} // namespace

std::string shownPath(const fs::path& p) {
    const auto u8 = fs::path(p).make_preferred().u8string(); // backslashes throughout on Windows
    return std::string(u8.begin(), u8.end());
}

std::optional<Message> updateBotFolder(FileSystem& files, std::string_view botName,
                                       const fs::path& outputRoot, std::chrono::milliseconds lockWait,
                                       std::string_view personality, std::string_view roster) {
    return BotFolderUpdate(files, botName, outputRoot, lockWait, personality, roster).run();
}

} // namespace vantrel
