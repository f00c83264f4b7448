#pragma once
// The real file system with one injected fault: the Nth call of a chosen step (or of any step)
// fails with a chosen error, without doing its work (a failing write first writes half of its bytes,
// like a full disk). Every call is logged, so tests can also check what was done and in which order.
// It can also refuse every change below a folder as a read-only one would, even to root, who writes
// past any mode, and end the process on the spot right after a chosen call, as a crash would.

#include "file_system.h"

#include <array>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

namespace vantrel::test {

// Any stands for a fault only: the Nth call counted over all steps.
enum class Step {
    Exists,
    Look,
    List,
    Read,
    SetReadOnly,
    MakeFolder,
    Remove,
    RemoveFolder,
    Open,
    Write,
    Flush,
    Close,
    Rename,
    Link,
    SyncFolder,
    Lock,
    Any
};
constexpr std::size_t kSteps = static_cast<std::size_t>(Step::Any) + 1;

inline std::string_view stepName(Step s) {
    constexpr std::array<std::string_view, kSteps> names = {
        "exists", "look",         "list",       "read",       "setReadOnly", "makeFolder",
        "remove", "removeFolder", "open",       "write",      "flush",       "close",
        "rename", "link",         "syncFolder", "lockFolder", "any step"};
    return names[static_cast<std::size_t>(s)];
}

// The exit status of a process that crashCallsAfter ended.
constexpr int kCrashed = 86;

struct FsCall {
    Step step;
    std::filesystem::path path; // for a file's write, flush and close: the path it was opened with
    std::filesystem::path to;   // rename only
};

class FaultyFileSystem final : public FileSystem {
public:
    FaultyFileSystem() = default;
    FaultyFileSystem(Step step, int nth, std::errc error)
        : fault_(Fault{step, nth, error}) {}

    // Ends the process (no clean-up, as a crash) right after the Nth call of any step has done its work.
    void crashAfter(int nth) { crashAfter_ = nth; }
    // The same just before the Nth call does anything.
    void crashBefore(int nth) { crashBefore_ = nth; }

    // Every folder made, file opened, removed or renamed at or below `folder` fails with `error`.
    void denyBelow(std::filesystem::path folder, std::errc error) {
        denied_ = std::move(folder);
        deniedWith_ = error;
    }

    bool exists(const std::filesystem::path& p, std::error_code& ec) override {
        if (auto e = enter(Step::Exists, p)) {
            ec = *e;
            return false;
        }
        return after(real_.exists(p, ec));
    }
    Entry look(const std::filesystem::path& p, std::error_code& ec) override {
        if (auto e = enter(Step::Look, p)) {
            ec = *e;
            return {};
        }
        return after(real_.look(p, ec));
    }
    std::vector<std::filesystem::path> list(const std::filesystem::path& p, std::error_code& ec) override {
        if (auto e = enter(Step::List, p)) {
            ec = *e;
            return {};
        }
        return after(real_.list(p, ec));
    }
    std::string read(const std::filesystem::path& p, std::size_t limit, std::error_code& ec) override {
        if (auto e = enter(Step::Read, p)) {
            ec = *e;
            return {};
        }
        return after(real_.read(p, limit, ec));
    }
    std::error_code setReadOnly(const std::filesystem::path& p, bool on) override {
        if (auto e = enter(Step::SetReadOnly, p)) return *e;
        return after(real_.setReadOnly(p, on));
    }
    std::error_code makeFolder(const std::filesystem::path& p) override {
        if (auto e = enter(Step::MakeFolder, p)) return *e;
        return after(real_.makeFolder(p));
    }
    std::error_code remove(const std::filesystem::path& p) override {
        if (auto e = enter(Step::Remove, p)) return *e;
        return after(real_.remove(p));
    }
    std::error_code removeFolder(const std::filesystem::path& p) override {
        if (auto e = enter(Step::RemoveFolder, p)) return *e;
        return after(real_.removeFolder(p));
    }
    std::unique_ptr<OutputFile> open(const std::filesystem::path& p, std::error_code& ec) override {
        if (auto e = enter(Step::Open, p)) {
            ec = *e;
            return nullptr;
        }
        auto inner = real_.open(p, ec);
        if (!inner) return after(nullptr);
        return after(std::make_unique<File>(*this, p, std::move(inner)));
    }
    std::error_code rename(const std::filesystem::path& from, const std::filesystem::path& to) override {
        if (auto e = enter(Step::Rename, from, to)) return *e;
        const auto ec = real_.rename(from, to);
        if (!ec) renamed.push_back(to);
        return after(ec);
    }
    std::error_code link(const std::filesystem::path& from, const std::filesystem::path& to) override {
        if (auto e = enter(Step::Link, from, to)) return *e;
        if (noLinks_) return after(std::make_error_code(std::errc::operation_not_supported));
        return after(real_.link(from, to));
    }
    std::error_code syncFolder(const std::filesystem::path& p) override {
        if (auto e = enter(Step::SyncFolder, p)) return *e;
        return after(real_.syncFolder(p));
    }
    std::unique_ptr<FolderLock> lockFolder(const std::filesystem::path& p, std::error_code& ec) override {
        if (auto e = enter(Step::Lock, p)) {
            ec = *e;
            return nullptr;
        }
        auto inner = real_.lockFolder(p, ec);
        if (!inner) return after(nullptr);
        return after(std::make_unique<Lock>(*this, p, std::move(inner)));
    }

    // Answers every link as a file system without hard links does.
    void withoutLinks() { noLinks_ = true; }

    // Whether an injected fault or a denial has failed a call.
    bool faulted() const { return faulted_; }

    // Runs as each call begins, before its fault: another program's doing at that moment.
    std::function<void(const FsCall&)> onCall;

    std::vector<FsCall> calls;
    std::vector<std::filesystem::path> renamed; // the targets of the renames that went through

private:
    struct Fault {
        Step step;
        int nth;
        std::errc error;
    };

    class File final : public OutputFile {
    public:
        File(FaultyFileSystem& fs, std::filesystem::path p, std::unique_ptr<OutputFile> inner)
            : fs_(fs)
            , path_(std::move(p))
            , inner_(std::move(inner)) {}
        std::error_code write(std::string_view bytes) override {
            if (auto e = fs_.enter(Step::Write, path_)) {
                inner_->write(bytes.substr(0, bytes.size() / 2));
                return *e;
            }
            return fs_.after(inner_->write(bytes));
        }
        std::error_code flush() override {
            if (auto e = fs_.enter(Step::Flush, path_)) return *e;
            return fs_.after(inner_->flush());
        }
        std::error_code close() override {
            // A failing close still releases the file, as close(2) does.
            if (auto e = fs_.enter(Step::Close, path_)) {
                inner_->close();
                return *e;
            }
            return fs_.after(inner_->close());
        }
        FileId id() const override { return inner_->id(); }

    private:
        FaultyFileSystem& fs_;
        std::filesystem::path path_;
        std::unique_ptr<OutputFile> inner_;
    };

    class Lock final : public FolderLock {
    public:
        Lock(FaultyFileSystem& fs, std::filesystem::path p, std::unique_ptr<FolderLock> inner)
            : fs_(fs)
            , path_(std::move(p))
            , inner_(std::move(inner)) {}
        // A failing removal still gives the lock up.
        void removeFolderIfEmpty() override {
            if (fs_.enter(Step::RemoveFolder, path_)) {
                inner_.reset();
                return;
            }
            inner_->removeFolderIfEmpty();
            fs_.after(0);
        }

    private:
        FaultyFileSystem& fs_;
        std::filesystem::path path_;
        std::unique_ptr<FolderLock> inner_;
    };

    template <class T> T after(T result) {
        if (crashAfter_ > 0 && crashAfter_ == counts_[static_cast<std::size_t>(Step::Any)])
            std::_Exit(kCrashed);
        return result;
    }

    bool isDenied(const std::filesystem::path& p) const {
        if (denied_.empty() || p.empty()) return false;
        const auto rel = p.parent_path().lexically_normal().lexically_relative(denied_.lexically_normal());
        return !rel.empty() && *rel.begin() != "..";
    }

    std::optional<std::error_code> enter(Step s, const std::filesystem::path& p,
                                         const std::filesystem::path& to = {}) {
        calls.push_back({s, p, to});
        if (onCall) onCall(calls.back());
        const int n = ++counts_[static_cast<std::size_t>(s)];
        const int any = ++counts_[static_cast<std::size_t>(Step::Any)];
        if (crashBefore_ > 0 && crashBefore_ == any) std::_Exit(kCrashed);
        // What a read-only folder refuses: new, removed and renamed entries in it.
        const bool changes = s == Step::MakeFolder || s == Step::Remove || s == Step::RemoveFolder ||
                             s == Step::Open || s == Step::Rename || s == Step::Link ||
                             s == Step::SetReadOnly;
        const bool hit = fault_ && (fault_->step == Step::Any ? fault_->nth == any
                                                              : fault_->step == s && fault_->nth == n);
        const auto fail = [this](std::errc e) {
            faulted_ = true;
            return std::make_error_code(e);
        };
        if (hit) return fail(fault_->error);
        if (changes && (isDenied(p) || isDenied(to))) return fail(deniedWith_);
        return std::nullopt;
    }

    RealFileSystem real_;
    std::optional<Fault> fault_;
    std::array<int, kSteps> counts_{}; // calls of each step; at Any, of all
    int crashAfter_ = 0;
    int crashBefore_ = 0;
    bool noLinks_ = false;
    std::filesystem::path denied_;
    std::errc deniedWith_{};
    bool faulted_ = false;
};

} // namespace vantrel::test
