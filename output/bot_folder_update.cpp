#include "bot_folder_update.h"

#include "error_text.h"
#include "file_names.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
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
    fs::path working;             // written and synced before any final file changes
    fs::path final;               // <name>.jkb or <name>.bot
    fs::path kept;                // the earlier final file until the run has gone through
    fs::path copy;                // the kept copy while it is written, where there are no hard links
    std::string_view bytes;       // the new file
    FileId written;               // the working file as Create made it
    std::optional<Proof> earlier; // what `kept` holds, once this run has kept the earlier file
    bool wasReadOnly = false;     // the earlier file's read-only mark, cleared to replace it
    bool earlierNotKept = false;  // a link (or a device) stood at the final name: replaced, never kept
    bool replaced = false;
    bool putBack = false;
};

// The record of a run that has kept the earlier files and is about to replace them: what each kept
// file and each new file is. Without it the next run trusts nothing at the command's second names.
// It is an empty file whose name holds it all: once its folder is synced the name is on the disk,
// and with it the record, whole, with no data of its own to sync.
struct KeptRecord {
    struct File {
        std::optional<Proof> earlier;
        Proof fresh;
    };
    File jkb, bot;
};

// "<size>x<checksum>", or "none" for a file that was not there.
std::string proofText(const std::optional<Proof>& p) {
    if (!p) return "none";
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(p->sum));
    return std::to_string(p->size) + "x" + hex;
}

// kRecordPrefix, then ".<kept jkb>.<new jkb>.<kept bot>.<new bot>".
std::string recordName(const FinalFile& jkb, const FinalFile& bot) {
    std::string name(kRecordPrefix);
    for (const FinalFile* f : {&jkb, &bot})
        name += "." + proofText(f->earlier) + "." + proofText(proofOf(f->bytes));
    return name;
}

std::optional<Proof> parseProof(std::string_view text) {
    const auto x = text.find('x');
    if (x == std::string_view::npos || x == 0 || text.size() - x - 1 != 16) return std::nullopt;
    const std::string size(text.substr(0, x)), sum(text.substr(x + 1));
    char* end = nullptr;
    Proof p;
    p.size = static_cast<std::size_t>(std::strtoull(size.c_str(), &end, 10));
    if (end != size.c_str() + size.size()) return std::nullopt;
    p.sum = std::strtoull(sum.c_str(), &end, 16);
    if (end != sum.c_str() + sum.size()) return std::nullopt;
    return p;
}

std::optional<KeptRecord> parseRecord(std::string_view name) {
    if (!name.starts_with(kRecordPrefix)) return std::nullopt;
    std::vector<std::string_view> parts;
    for (std::string_view rest = name.substr(kRecordPrefix.size()); !rest.empty();) {
        if (rest[0] != '.') return std::nullopt;
        rest.remove_prefix(1);
        const auto end = std::min(rest.find('.'), rest.size());
        parts.push_back(rest.substr(0, end));
        rest.remove_prefix(end);
    }
    if (parts.size() != 4) return std::nullopt;
    KeptRecord r;
    for (const auto& [file, at] : {std::pair{&r.jkb, 0}, std::pair{&r.bot, 2}}) {
        const auto earlier = parseProof(parts[at]), fresh = parseProof(parts[at + 1]);
        if ((!earlier && parts[at] != "none") || !fresh) return std::nullopt;
        file->earlier = earlier;
        file->fresh = *fresh;
    }
    return r;
}

// A reason as the end of a sentence.
std::string sentence(std::string text) {
    if (!text.empty() && text.back() != '.') text += '.';
    return text;
}

// The reason a message gives for a failed step on the bot's file or folder `subject`, in the user's
// terms where the system's own words would mislead, with the one line of advice that helps.
std::string reasonFor(const std::error_code& ec, const fs::path& subject) {
    const std::string again = " and create the bot again.";
    if (ec == std::errc::resource_unavailable_try_again)
        return "it is in use by another program.\r\nClose it in that program" + again;
    if (ec == std::errc::is_a_directory)
        return "a folder of that name is there, where a file belongs.\r\nMove or rename that folder" + again;
    if (ec == std::errc::filename_too_long)
        return "the folder path is too long for this system: it takes " +
               std::to_string(storedLength(shownPath(subject))) + " " + std::string(storedUnit()) +
               ", and a path can take at most " + std::to_string(maxPathLength()) +
               ".\r\nMove the program's folder to one with a shorter path" + again;
    if (ec == std::errc::no_space_on_device)
        return sentence(errorText(ec)) + "\r\nFree some space on the drive" + again;
    if (ec == std::errc::permission_denied || ec == std::errc::operation_not_permitted ||
        ec == std::errc::read_only_file_system)
        return sentence(errorText(ec)) + "\r\nMove the program's folder to one you can write to" + again;
    return errorText(ec);
}

const std::string kFolderWhereFileBelongs =
    "a folder of that name is there, where a file belongs.\r\nMove or rename that folder and create the "
    "bot again.";

std::string shownName(const fs::path& p) {
    return shownPath(p.filename());
}

// What a stopped run's final file is, measured against its record.
enum class Recorded { Fresh, Earlier, Neither };

// The file steps of one Create, with the bot folder locked against other Creates. The first failure
// becomes the message; undo() then puts back what this run changed: the earlier final files (kept
// under a second name and recorded until the end), its working files and record, and the folders it
// made while they are empty. Every message names the bot's own files and folders, never one of the
// names Create works with, unless that is what the user has to move.
class BotFolderUpdate {
public:
    BotFolderUpdate(FileSystem& files, std::string_view botName, const fs::path& outputRoot,
                    std::chrono::milliseconds lockWait, std::string_view personality, std::string_view roster)
        : files_(files)
        , botName_(botName)
        , folder_(outputRoot / utf8Path(botName))
        , botfiles_(folder_ / "botfiles")
        , scripts_(folder_ / "scripts")
        , lockWait_(lockWait)
        , jkb_(finalFile(botfiles_, ".jkb", personality))
        , bot_(finalFile(scripts_, ".bot", roster)) {}
    BotFolderUpdate(const BotFolderUpdate&) = delete;
    BotFolderUpdate& operator=(const BotFolderUpdate&) = delete;
    ~BotFolderUpdate() {
        if (!done_) undo();
    }

    // Each final file is replaced by one rename of a complete, synced working file; until both are
    // through, the earlier ones are kept under a second name, so a failure puts the pair back.
    BotFolderOutcome run() {
        if (lock() && mendStoppedRun() && ensureFolder(botfiles_) && writeNew(jkb_) &&
            ensureFolder(scripts_) && writeNew(bot_) && replace(jkb_, bot_) && commit())
            return {std::nullopt, leftBehind_};
        return {undo(), {}};
    }

private:
    FinalFile finalFile(const fs::path& dir, std::string_view ext, std::string_view bytes) const {
        const auto file = [&](std::string_view e) { return dir / utf8Path(botName_ + std::string(e)); };
        FinalFile f;
        f.working = file(kWorkingEnding);
        f.final = file(ext);
        f.kept = file(kKeptEnding);
        f.copy = file(kCopyEnding);
        f.bytes = bytes;
        return f;
    }

    // --- the lock -----------------------------------------------------------------------------------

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
            if (ec == std::errc::is_a_directory)
                return fail("Could not lock the folder " + shownPath(folder_) + ": a folder named " +
                            std::string(kLockFileName) +
                            " is in it, where Create keeps a file of its own.\r\nMove or rename that folder "
                            "and create the bot again.");
            if (ec != std::errc::resource_unavailable_try_again)
                return ok(ec, "Could not lock the folder " + shownPath(folder_), folder_);
            // The other Create works in the folder now, whoever made it.
            made_.clear();
            if (std::chrono::steady_clock::now() >= deadline)
                return fail("Another Create of " + botName_ +
                            " is running. Create the bot again when it has ended.");
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }

    // --- mending a stopped run ----------------------------------------------------------------------

    // A run that stopped after recording its kept files may have replaced one final file or both; it
    // is mended from the record, and then whatever is at Create's own names is a stopped run's and goes.
    bool mendStoppedRun() {
        std::optional<KeptRecord> record;
        if (!readRecord(record)) return false;
        if (record && !mendFromRecord(*record)) return false;
        return clearOwnNames();
    }

    // When both final files are the new ones the run had gone through; when each is the new or the
    // earlier one of the record, each new one goes and the kept one, proven whole, comes back, the
    // roster entry first as a failed run does it. A final file that is neither (edited or replaced
    // since) means the record no longer speaks for the pair, which then stays as it is.
    bool mendFromRecord(const KeptRecord& record) {
        const auto jkbNow = recorded(jkb_, record.jkb), botNow = recorded(bot_, record.bot);
        if (!jkbNow || !botNow) return false;
        const bool speaksForBoth = *jkbNow != Recorded::Neither && *botNow != Recorded::Neither;
        if (speaksForBoth)
            for (const auto& [f, r, now] :
                 {std::tuple{&bot_, &record.bot, *botNow}, std::tuple{&jkb_, &record.jkb, *jkbNow}})
                if (now == Recorded::Fresh && (*jkbNow != Recorded::Fresh || *botNow != Recorded::Fresh) &&
                    !undoStoppedRename(*f, *r))
                    return false;
        return removeOwn(record_, folder_);
    }

    // The earlier file back over a stopped run's new one, or the new one gone where there was none.
    bool undoStoppedRename(const FinalFile& f, const KeptRecord::File& r) {
        if (r.earlier ? !putBackProven(f, *r.earlier) : !removeOwn(f.final, f.final)) return false;
        return syncFolder(f.final.parent_path());
    }

    bool clearOwnNames() {
        for (const FinalFile* f : {&jkb_, &bot_})
            for (const fs::path* p : {&f->working, &f->copy, &f->kept})
                if (!clear(*p, f->final)) return false;
        return true;
    }

    // --- writing ------------------------------------------------------------------------------------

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
        const std::string what = "Could not create the folder " + shownPath(folder);
        if (ec == std::errc::file_exists) return folderTakenMeanwhile(folder, what);
        return ok(ec, what, folder);
    }

    // Another Create may have made the folder just now; anything else at its name is said as what it is.
    bool folderTakenMeanwhile(const fs::path& folder, const std::string& what) {
        const auto now = exists(folder / "", folder);
        if (!now) return false;
        if (*now) return true;
        std::error_code lookEc;
        const FileKind kind = files_.look(folder, lookEc).kind;
        if (kind == FileKind::File)
            return fail(what +
                        ": a file of that name is there, where a folder belongs.\r\nMove or rename that "
                        "file and create the bot again.");
        if (kind == FileKind::Link)
            return fail(what +
                        ": a link that leads to no folder is there, where a folder belongs.\r\nMove or "
                        "delete that link and create the bot again.");
        return ok(std::make_error_code(std::errc::file_exists), what, folder);
    }

    bool writeNew(FinalFile& f) {
        return writeFile(f.working, f.bytes, "Could not write the file " + shownPath(f.final), f.final,
                         &f.written);
    }

    // A new file with these bytes, synced: this run's own until it is renamed. `what` and `subject`
    // are what a failure names.
    bool writeFile(const fs::path& path, std::string_view bytes, const std::string& what,
                   const fs::path& subject, FileId* id = nullptr) {
        std::error_code ec;
        auto file = files_.open(path, ec);
        if (!ok(ec, what, subject)) return false;
        workingFiles_.push_back(path);
        if (id) *id = file->id();
        if (!ok(file->write(bytes), what, subject)) return false;
        if (!ok(file->flush(), what, subject)) return false;
        return ok(file->close(), what, subject);
    }

    // Keeps both earlier final files under their second names and records them, then renames each
    // working file over its final file and syncs the folder, the personality file first.
    bool replace(FinalFile& jkb, FinalFile& bot) {
        finals_ = {&jkb, &bot};
        for (FinalFile* f : finals_)
            if (!keepEarlier(*f)) return false;
        // The kept personality file is on the disk before its rename can be: a stop between the two
        // renames leaves the new one beside the earlier roster entry, and the next Create puts it back.
        // The kept roster entry needs no sync of its own: until its rename is on the disk the earlier
        // file is still at its final name, and once it is, both files are new and the run stands.
        if (jkb.earlier && !syncFolder(jkb.kept.parent_path())) return false;
        return writeRecord() && renameNew(jkb) && renameNew(bot);
    }

    // The record, on the disk before the first rename: one empty file made and its folder synced
    // (which also puts there a botfiles or scripts folder this run made).
    bool writeRecord() {
        record_ = folder_ / utf8Path(recordName(*finals_[0], *finals_[1]));
        const std::string what = "Could not write in the folder " + shownPath(folder_);
        std::error_code ec;
        auto file = files_.open(record_, ec);
        if (!ok(ec, what, folder_)) return false;
        recordWritten_ = true;
        if (!ok(file->close(), what, folder_)) return false;
        return syncFolder(folder_);
    }

    bool renameNew(FinalFile& f) {
        if (!renameOwn(f.working, f.final, "Could not replace the file " + shownPath(f.final), f.final))
            return false;
        f.replaced = true;
        std::erase(workingFiles_, f.working);
        return isTheFileWritten(f) && syncFolder(f.final.parent_path());
    }

    // The final file is the one this run wrote, not a link or another file put at the working name
    // between its close and its rename: the same file (an id can be reused once the file written is
    // deleted, so its bytes are compared too).
    bool isTheFileWritten(const FinalFile& f) {
        const std::string what = "Could not replace the file " + shownPath(f.final);
        const auto e = look(f.final, what, f.final);
        if (!e) return false;
        if (e->kind == FileKind::File && e->id == f.written) {
            std::error_code ec;
            const std::string bytes = files_.read(f.final, kReadLimit, ec);
            if (!ec && bytes == f.bytes) return true;
            if (ec && ec != std::errc::invalid_argument && ec != std::errc::file_too_large)
                return ok(ec, what, f.final);
        }
        return fail(
            what +
            ": another program put something else in its place while Create wrote it.\r\nCreate the bot "
            "again.");
    }

    // Syncs the folders this run made (in their parents) and drops the record and the kept files:
    // the run is through. What will not go is named in leftBehind_ and goes at the next Create.
    bool commit() {
        for (const fs::path& folder : madeParents_)
            if (!syncFolder(folder)) return false;
        done_ = true;
        std::vector<fs::path> ownFiles;
        if (recordWritten_) ownFiles.push_back(record_);
        for (FinalFile* f : finals_)
            if (f->earlier) ownFiles.push_back(f->kept);
        for (const fs::path& p : ownFiles)
            leftBehind_ += deleteOrSay(p);
        if (!leftBehind_.empty()) leftBehind_ += "\r\nDelete what is left before you zip the folders.";
        lock_.reset();
        return true;
    }

    // --- undoing a failed run -----------------------------------------------------------------------

    // Puts the earlier final files back, the roster entry first, deletes this run's working files,
    // record and the empty folders it made, restores the read-only marks and gives up the lock.
    // Returns the message, which says what was put back and what is left.
    Message undo() {
        done_ = true;
        Message m = failure_.value_or(critical("Could not create the bot."));
        m.text += putBackKeptFiles();
        m.text += removeWhatThisRunMade();
        restoreReadOnlyMarks();
        for (auto it = made_.rbegin(); it != made_.rend(); ++it)
            files_.removeFolder(*it);
        if (lock_ && madeBotFolder_) lock_->removeFolderIfEmpty();
        lock_.reset();
        return m;
    }

    // A stop between the two put-backs leaves the new personality file beside the earlier roster
    // entry: the state a stop between the two renames leaves, which the next Create mends.
    std::string putBackKeptFiles() {
        bool replacedAny = false;
        std::string notBack;
        for (auto it = finals_.rbegin(); it != finals_.rend(); ++it) {
            FinalFile& f = **it;
            if (!f.replaced) continue;
            replacedAny = true;
            if (const auto why = undoRename(f)) {
                notBack += *why;
                continue;
            }
            f.replaced = false;
            files_.syncFolder(f.final.parent_path());
        }
        if (replacedAny && notBack.empty()) return "\r\nThe bot's files are as they were before this Create.";
        return notBack;
    }

    // The earlier file back, or this run's new file gone where there was none; what could not be
    // done, when it could not.
    std::optional<std::string> undoRename(FinalFile& f) {
        if (f.earlier) {
            const auto why = putBack(f);
            if (!why) return std::nullopt;
            return "\r\nThe earlier file " + shownPath(f.final) + " could not be put back" +
                   (f.earlier ? " (" + *why + "); it is kept as " + shownName(f.kept) +
                                    " beside it, and the next Create puts it back."
                              : ": " + *why + ", so the new file stays.");
        }
        if (const auto ec = files_.remove(f.final))
            return "\r\nThe new file " + shownPath(f.final) + " could not be deleted (" + errorText(ec) +
                   "); the next Create deletes it.";
        if (f.earlierNotKept) return "\r\nThe link that was at " + shownPath(f.final) + " is not put back.";
        return std::nullopt;
    }

    // This run's working files, and, once every earlier file is back, its record and kept files:
    // while one is not back they stay for the next Create, which puts it back.
    std::string removeWhatThisRunMade() {
        const bool allBack =
            std::none_of(finals_.begin(), finals_.end(), [](auto* f) { return f->replaced; });
        std::vector<fs::path> leftovers = workingFiles_;
        if (allBack) {
            if (recordWritten_) leftovers.insert(leftovers.begin(), record_);
            for (FinalFile* f : finals_)
                if (f->earlier && !f->putBack) leftovers.push_back(f->kept);
        }
        std::string notGone;
        for (const auto& p : leftovers)
            notGone += deleteOrSay(p);
        return notGone;
    }

    // After the kept files are gone: a hard link shares the mark, and deleting one clears it.
    void restoreReadOnlyMarks() {
        for (FinalFile* f : finals_)
            if (f->wasReadOnly && !f->replaced) files_.setReadOnly(f->final, true);
    }

    // Deletes one of this run's own files; the line that names it when it stays.
    std::string deleteOrSay(const fs::path& p) {
        const auto ec = files_.remove(p);
        if (!ec || ec == std::errc::no_such_file_or_directory) return {};
        return "\r\n" + shownPath(p) + " is left behind: it could not be deleted (" + errorText(ec) + ").";
    }

    // --- single steps -------------------------------------------------------------------------------

    bool fail(std::string text) {
        failure_ = critical(std::move(text));
        return false;
    }

    // `subject` is the bot's file or folder that a reason such as "in use by another program" is about.
    bool ok(const std::error_code& ec, const std::string& what, const fs::path& subject) {
        if (!ec) return true;
        return fail(what + ": " + reasonFor(ec, subject));
    }

    // The existence test; `shownAs` is the path the message names.
    std::optional<bool> exists(const fs::path& p, const fs::path& shownAs) {
        std::error_code ec;
        const bool there = files_.exists(p, ec);
        if (!ok(ec, "Could not look for " + shownPath(shownAs), shownAs)) return std::nullopt;
        return there;
    }

    std::optional<Entry> look(const fs::path& p, const std::string& what, const fs::path& subject) {
        std::error_code ec;
        const Entry e = files_.look(p, ec);
        if (!ok(ec, what, subject)) return std::nullopt;
        return e;
    }

    // What a message names for one of Create's own names: its final file, or for the record the folder.
    std::string ownWhat(const fs::path& owner) const {
        return owner == folder_ ? "Could not write in the folder " + shownPath(folder_)
                                : "Could not replace the file " + shownPath(owner);
    }

    // The record a stopped run left, if one is there; anything else at a record's name vouches for
    // nothing and goes, as does a second record.
    bool readRecord(std::optional<KeptRecord>& record) {
        std::error_code ec;
        const auto names = files_.list(folder_, ec);
        if (!ok(ec, ownWhat(folder_), folder_)) return false;
        for (const fs::path& name : names) {
            const std::string text = shownPath(name);
            if (!text.starts_with(kRecordPrefix)) continue;
            const fs::path p = folder_ / name;
            const auto e = look(p, ownWhat(folder_), folder_);
            if (!e) return false;
            if (e->kind == FileKind::Folder) return folderAtOwnName(p, folder_);
            if (!record && e->kind == FileKind::File && (record = parseRecord(text))) {
                record_ = p;
                continue;
            }
            if (!clear(p, folder_)) return false;
        }
        return true;
    }

    // Whether the final file is the new one a stopped run recorded, the earlier one, or neither.
    std::optional<Recorded> recorded(const FinalFile& f, const KeptRecord::File& r) {
        const auto e = look(f.final, "Could not read the file " + shownPath(f.final), f.final);
        if (!e) return std::nullopt;
        if (e->kind != FileKind::File) return r.earlier ? Recorded::Neither : Recorded::Earlier;
        std::error_code ec;
        const std::string bytes = files_.read(f.final, kReadLimit, ec);
        if (ec == std::errc::invalid_argument || ec == std::errc::file_too_large) return Recorded::Neither;
        if (!ok(ec, "Could not read the file " + shownPath(f.final), f.final)) return std::nullopt;
        const Proof p = proofOf(bytes);
        if (p == r.earlier) return Recorded::Earlier;
        return p == r.fresh ? Recorded::Fresh : Recorded::Neither;
    }

    // Puts back a stopped run's kept file when it is the one the record names; one that is not
    // (cut short, or anyone else's) is never put back, and the new file, whole, stays.
    bool putBackProven(const FinalFile& f, const Proof& proof) {
        std::error_code ec;
        const std::string bytes = files_.read(f.kept, kReadLimit, ec);
        if (ec || proofOf(bytes) != proof) return true;
        return renameOwn(f.kept, f.final, "Could not put back the earlier file " + shownPath(f.final),
                         f.final);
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
            return shownName(f.kept) + " beside it is no longer the file this Create kept";
        }
        if (const auto renamed = files_.rename(f.kept, f.final)) return errorText(renamed);
        f.putBack = true;
        return std::nullopt;
    }

    // Deletes what is at one of Create's own names, a link itself, never a folder. `owner` is the
    // final file (or the bot folder) a failure names.
    bool clear(const fs::path& p, const fs::path& owner) {
        const auto e = look(p, ownWhat(owner), owner);
        if (!e) return false;
        if (e->kind == FileKind::None) return true;
        if (e->kind == FileKind::Folder) return folderAtOwnName(p, owner);
        return removeOwn(p, owner);
    }

    bool folderAtOwnName(const fs::path& p, const fs::path& owner) {
        return fail(
            ownWhat(owner) + ": a folder named " + shownName(p) + " is " +
            (owner == folder_ ? "in it" : "beside it") +
            ", where Create keeps a file of its own.\r\nMove or rename that folder and create the bot "
            "again.");
    }

    // The earlier final file under its second name, and its proof. A folder there is refused; a link
    // or anything else not a file is replaced by the rename and not kept.
    bool keepEarlier(FinalFile& f) {
        const std::string what = "Could not replace the file " + shownPath(f.final);
        const auto e = look(f.final, what, f.final);
        if (!e) return false;
        if (e->kind == FileKind::Folder) return fail(what + ": " + kFolderWhereFileBelongs);
        if (e->kind != FileKind::File) {
            f.earlierNotKept = e->kind != FileKind::None;
            return true;
        }
        // Before anything is made: a file another program holds open cannot be replaced.
        if (e->heldOpen)
            return ok(std::make_error_code(std::errc::resource_unavailable_try_again), what, f.final);
        if (e->readOnly) {
            if (const auto ec = files_.setReadOnly(f.final, false))
                return fail(what + ": it is read-only, and its read-only mark could not be cleared (" +
                            errorText(ec) + ").");
            f.wasReadOnly = true;
        }
        std::error_code ec;
        const std::string bytes = files_.read(f.final, kReadLimit, ec);
        if (!ok(ec, "Could not read the earlier file " + shownPath(f.final), f.final)) return false;
        const auto linked = files_.link(f.final, f.kept);
        if (linked == std::errc::operation_not_supported) {
            // No hard links here: a copy, whole and synced under a working name before it takes the
            // second name.
            if (!writeFile(f.copy, bytes, what, f.final) || !renameOwn(f.copy, f.kept, what, f.final))
                return false;
            std::erase(workingFiles_, f.copy);
        } else if (!ok(linked, what, f.final)) {
            return false;
        }
        // A file changed between the read and the link fails this proof, and is then not put back.
        f.earlier = proofOf(bytes);
        return true;
    }

    bool removeOwn(const fs::path& p, const fs::path& owner) {
        return ok(files_.remove(p), ownWhat(owner), owner);
    }

    bool renameOwn(const fs::path& from, const fs::path& to, const std::string& what,
                   const fs::path& subject) {
        return ok(files_.rename(from, to), what, subject);
    }

    // A folder synced after the folders this run made in it has their entries on the disk too.
    bool syncFolder(const fs::path& folder) {
        if (!ok(files_.syncFolder(folder), "Could not save the folder " + shownPath(folder), folder))
            return false;
        std::erase(madeParents_, folder);
        return true;
    }

    FileSystem& files_;
    std::string botName_;
    fs::path folder_;
    fs::path botfiles_;
    fs::path scripts_;
    fs::path record_; // the kept files' record, a stopped run's or this run's
    std::chrono::milliseconds lockWait_;
    FinalFile jkb_, bot_;
    std::optional<Message> failure_;
    std::string leftBehind_;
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

BotFolderOutcome updateBotFolder(FileSystem& files, std::string_view botName, const fs::path& outputRoot,
                                 std::chrono::milliseconds lockWait, std::string_view personality,
                                 std::string_view roster) {
    return BotFolderUpdate(files, botName, outputRoot, lockWait, personality, roster).run();
}

} // namespace vantrel
