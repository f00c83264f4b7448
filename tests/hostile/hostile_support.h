#pragma once
// What the hostile tests and the Create fuzzer need around the real Create command: a file system
// that fails where it is told to, a scratch folder, and a snapshot of everything below a folder.

#include "create_command.h"
#include "file_system.h"
#include "message.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

namespace vantrel::hostile {

namespace fs = std::filesystem;

class Recorder final : public MessageSink {
public:
    void show(const Message& m) override { shown.push_back(m); }
    std::vector<Message> shown;
};

class Source final : public BotSource {
public:
    explicit Source(BotDefinition d)
        : def(std::move(d)) {}
    std::string botName() override { return def.botName; }
    BotDefinition& definition() override { return def; }
    BotDefinition def;
};

struct Outcome {
    CreateResult result;
    std::vector<Message> messages;
};

inline Outcome createBot(const BotDefinition& d, const fs::path& root, FileSystem& files) {
    Recorder messages;
    Source source(d);
    const CreateResult result = CreateBot(source, {messages, files, root, "someone@example.org"});
    return {result, std::move(messages.shown)};
}

// The real file system, with faults: the n-th step of any kind (counted from 0), and/or every
// change whose folder lies at or below a given one (what a read-only folder does to root too).
class FaultFileSystem final : public FileSystem {
public:
    void failStep(int n, std::errc e) { failAt_ = n, failWith_ = e; }
    void denyBelow(fs::path folder, std::errc e) { denied_ = std::move(folder), deniedWith_ = e; }

    int steps() const { return steps_; }
    bool faulted() const { return faulted_; }
    // Targets of the renames that went through.
    std::vector<fs::path> renamed;

    bool exists(const fs::path& p, std::error_code& ec) override {
        if (auto e = step(nullptr)) {
            ec = *e;
            return false;
        }
        return real_.exists(p, ec);
    }
    std::error_code makeFolder(const fs::path& p) override {
        if (auto e = step(&p)) return *e;
        return real_.makeFolder(p);
    }
    std::error_code remove(const fs::path& p) override {
        if (auto e = step(&p)) return *e;
        return real_.remove(p);
    }
    std::unique_ptr<OutputFile> open(const fs::path& p, std::error_code& ec) override {
        if (auto e = step(&p)) {
            ec = *e;
            return nullptr;
        }
        auto inner = real_.open(p, ec);
        if (!inner) return nullptr;
        return std::make_unique<File>(*this, std::move(inner));
    }
    std::error_code rename(const fs::path& from, const fs::path& to) override {
        if (auto e = step(&from, &to)) return *e;
        const auto ec = real_.rename(from, to);
        if (!ec) renamed.push_back(to);
        return ec;
    }

private:
    class File final : public OutputFile {
    public:
        File(FaultFileSystem& owner, std::unique_ptr<OutputFile> inner)
            : owner_(owner)
            , inner_(std::move(inner)) {}
        std::error_code write(std::string_view bytes) override {
            // A full disk takes part of the bytes before it refuses.
            if (auto e = owner_.step(nullptr)) {
                inner_->write(bytes.substr(0, bytes.size() / 2));
                return *e;
            }
            return inner_->write(bytes);
        }
        std::error_code flush() override {
            if (auto e = owner_.step(nullptr)) return *e;
            return inner_->flush();
        }
        std::error_code close() override {
            if (auto e = owner_.step(nullptr)) {
                inner_->close();
                return *e;
            }
            return inner_->close();
        }

    private:
        FaultFileSystem& owner_;
        std::unique_ptr<OutputFile> inner_;
    };

    bool isDenied(const fs::path* p) const {
        if (!p || denied_.empty()) return false;
        const auto rel = p->parent_path().lexically_normal().lexically_relative(denied_.lexically_normal());
        return !rel.empty() && *rel.begin() != "..";
    }

    std::optional<std::error_code> step(const fs::path* changed, const fs::path* changedToo = nullptr) {
        const int n = steps_++;
        if (n == failAt_ || isDenied(changed) || isDenied(changedToo)) {
            faulted_ = true;
            return std::make_error_code(n == failAt_ ? failWith_ : deniedWith_);
        }
        return std::nullopt;
    }

    RealFileSystem real_;
    int steps_ = 0;
    int failAt_ = -1;
    std::errc failWith_{};
    fs::path denied_;
    std::errc deniedWith_{};
    bool faulted_ = false;
};

// A fresh folder below the system's temporary folder, removed again with everything in it.
class Scratch {
public:
    explicit Scratch(std::string_view tag = "vantrel-hostile") {
        std::random_device rd;
        for (;;) {
            path_ = fs::temp_directory_path() / (std::string(tag) + "-" + std::to_string(rd()));
            if (fs::create_directory(path_)) break;
        }
    }
    ~Scratch() {
        std::error_code ec;
        // A case may have left a folder read-only.
        for (auto it = fs::recursive_directory_iterator(path_, ec); !ec && it != fs::end(it);
             it.increment(ec))
            if (it->is_directory(ec))
                fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(path_, ec);
    }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

inline std::optional<std::string> fileBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void putFile(const fs::path& p, std::string_view bytes) {
    std::ofstream(p, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Everything below `root` by relative path ("Kyle/botfiles/Kyle.jkb"): a file's bytes, or
// nullopt for a folder.
using Tree = std::map<std::string, std::optional<std::string>>;

inline Tree snapshot(const fs::path& root) {
    Tree t;
    for (const auto& e : fs::recursive_directory_iterator(root)) {
        const auto rel = e.path().lexically_relative(root).generic_string();
        t[rel] = e.is_directory() ? std::nullopt : fileBytes(e.path());
    }
    return t;
}

// True when a relative path of a snapshot names `folder` or lies below it.
inline bool isWithin(std::string_view rel, std::string_view folder) {
    return rel == folder || (rel.size() > folder.size() && rel.substr(0, folder.size()) == folder &&
                             rel[folder.size()] == '/');
}

} // namespace vantrel::hostile
