#pragma once
// Small file helpers for tests: a unique temporary folder, whole-file reads and writes, and a
// listing or a snapshot of everything below a folder.

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

#include "error_text.h"
#include "windows1252.h"

namespace vantrel::test {

namespace fs = std::filesystem;

#ifdef _WIN32
inline constexpr bool kOnWindows = true;
#else
inline constexpr bool kOnWindows = false;
#endif

// UTF-8 text of a path (string() would convert to the ANSI code page on Windows, or throw).
inline std::string utf8(const std::u8string& s) {
    return {s.begin(), s.end()};
}
inline std::string utf8(const fs::path& p) {
    return utf8(p.u8string());
}

// A path as the program's messages show it: with the system's separator, "\\" on Windows.
inline std::string shownPath(fs::path p) {
    return utf8(p.make_preferred());
}

// The system's own text for an error as messages show it; the wording is the system's (on Windows,
// Windows' own words in the user's language).
inline std::string systemText(std::errc e) {
    return errorText(std::make_error_code(e));
}

inline std::string readBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + utf8(p));
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writeBytes(const fs::path& p, std::string_view bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + utf8(p));
}

// The expected bytes of one file under tests/data.
inline std::string fixture(std::string_view name) {
    return readBytes(fs::path(VANTREL_TEST_DATA) / name);
}

// The same for a file written with another contact address: the fixtures hold the default one,
// "norvik@example.org", in the personality file's signature line.
inline std::string fixture(std::string_view name, std::string_view contactAddress) {
    const std::string from = "[norvik@example.org]";
    const std::string to = "[" + toWindows1252(contactAddress).value_or(std::string(contactAddress)) + "]";
    std::string bytes = fixture(name);
    for (auto at = bytes.find(from); at != std::string::npos; at = bytes.find(from, at + to.size()))
        bytes.replace(at, from.size(), to);
    return bytes;
}

// Every entry below `root`, as generic relative paths ("Kyle/botfiles/Kyle.jkb"), folders included.
inline std::set<std::string> listTree(const fs::path& root) {
    std::set<std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(root))
        out.insert(utf8(fs::relative(e.path(), root).generic_u8string()));
    return out;
}

// Everything below `root` by relative path as listTree names it: a file's bytes, or nullopt for a
// folder. Two snapshots compare equal when nothing was added, removed or changed.
using Snapshot = std::map<std::string, std::optional<std::string>>;

inline Snapshot snapshot(const fs::path& root) {
    Snapshot out;
    for (const auto& e : fs::recursive_directory_iterator(root))
        out[utf8(e.path().lexically_relative(root).generic_u8string())] =
            e.is_directory() ? std::nullopt : std::optional(readBytes(e.path()));
    return out;
}

class TempFolder {
public:
    TempFolder() {
        static std::atomic<int> counter{0};
        const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
#ifdef _WIN32
        const long pid = 0;
#else
        const long pid = static_cast<long>(::getpid());
#endif
        path_ = fs::temp_directory_path() / ("vantrel-test-" + std::to_string(pid) + "-" +
                                             std::to_string(stamp) + "-" + std::to_string(counter++));
        fs::create_directories(path_);
    }
    ~TempFolder() {
        std::error_code ec;
        // A test may have left a folder read-only.
        for (auto it = fs::recursive_directory_iterator(path_, ec); !ec && it != fs::end(it);
             it.increment(ec))
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const fs::path& path() const {
        return path_;
    }

private:
    fs::path path_;
};

// Whether the program runs under Wine, where the Linux disk's limits (255 bytes of UTF-8 to a file
// name) hold beneath Windows' own.
inline bool underWine() {
#ifdef _WIN32
    const HMODULE ntdll = ::GetModuleHandleW(L"ntdll.dll");
    return ntdll && ::GetProcAddress(ntdll, "wine_get_version");
#else
    return false;
#endif
}

// Whether this process can make symbolic links: Windows makes them only with a privilege or in
// developer mode, Wine not at all.
inline bool canMakeLinks() {
    static const bool can = [] {
        TempFolder t;
        std::error_code ec;
        fs::create_symlink(t.path() / "target", t.path() / "link", ec);
        return !ec;
    }();
    return can;
}

} // namespace vantrel::test
