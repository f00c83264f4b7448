// The file system on Windows, through the wide-character calls and long paths.

#include "file_system.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include <windows.h>

namespace vantrel {

namespace fs = std::filesystem;

namespace {

// One write call at most this long: some systems refuse larger counts.
constexpr std::size_t kMaxWrite = std::size_t{1} << 30;

bool namesFolder(const fs::path& p) {
    const auto& s = p.native();
    return !s.empty() && (s.back() == L'\\' || s.back() == L'/');
}

// The \\?\ form of an absolute path, which the system takes past MAX_PATH (260) characters. That form
// is used as it is, with no "." or ".." resolved and no "/" turned into a backslash: that is done first.
std::wstring longPath(const fs::path& p) {
    std::wstring s = p.lexically_normal().make_preferred().native();
    while (s.size() > 3 && s.back() == L'\\')
        s.pop_back();
    if (s.starts_with(L"\\\\?\\")) return s;
    if (s.size() >= 3 && s[1] == L':' && s[2] == L'\\') return L"\\\\?\\" + s;
    if (s.starts_with(L"\\\\")) return L"\\\\?\\UNC\\" + s.substr(2);
    return s;
}

std::error_code lastError() {
    return windowsError(::GetLastError());
}

std::error_code result(BOOL ok) {
    return ok ? std::error_code{} : lastError();
}

FileId idOf(HANDLE h) {
    BY_HANDLE_FILE_INFORMATION info;
    if (!::GetFileInformationByHandle(h, &info)) return {};
    return {info.dwVolumeSerialNumber, (std::uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow};
}

DWORD attributesOf(const std::wstring& w) {
    return ::GetFileAttributesW(w.c_str());
}

bool isFolder(DWORD a) {
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

// Whether another program holds the file open without letting it be deleted: a replacing rename or a
// deletion then fails, as "access denied" when the holder lets others read it.
bool heldOpen(const std::wstring& w) {
    const HANDLE h =
        ::CreateFileW(w.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                      OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h != INVALID_HANDLE_VALUE) {
        ::CloseHandle(h);
        return false;
    }
    return ::GetLastError() == ERROR_SHARING_VIOLATION;
}

// "Access denied" for a change at `w` said as what it is: a folder there, or a file another program
// holds open.
std::error_code deniedAt(const std::wstring& w, std::error_code ec) {
    if (ec != std::errc::permission_denied) return ec;
    if (isFolder(attributesOf(w))) return std::make_error_code(std::errc::is_a_directory);
    if (heldOpen(w)) return std::make_error_code(std::errc::resource_unavailable_try_again);
    return ec;
}

class WindowsFile final : public OutputFile {
public:
    explicit WindowsFile(HANDLE h)
        : h_(h)
        , id_(idOf(h)) {}
    ~WindowsFile() override {
        if (h_ != INVALID_HANDLE_VALUE) ::CloseHandle(h_);
    }
    std::error_code write(std::string_view bytes) override {
        while (!bytes.empty()) {
            DWORD done = 0;
            const auto n = static_cast<DWORD>(std::min(bytes.size(), kMaxWrite));
            if (!::WriteFile(h_, bytes.data(), n, &done, nullptr)) return lastError();
            bytes.remove_prefix(done);
        }
        return {};
    }
    std::error_code flush() override { return result(::FlushFileBuffers(h_)); }
    std::error_code close() override {
        const HANDLE h = h_;
        h_ = INVALID_HANDLE_VALUE;
        return result(::CloseHandle(h));
    }
    FileId id() const override { return id_; }

private:
    HANDLE h_;
    FileId id_;
};

// A lock file only one handle can hold (no sharing) that the system deletes when the handle closes,
// also when the process dies.
class WindowsFolderLock final : public FolderLock {
public:
    WindowsFolderLock(HANDLE h, fs::path folder)
        : h_(h)
        , folder_(std::move(folder)) {}
    ~WindowsFolderLock() override {
        if (h_ != INVALID_HANDLE_VALUE) ::CloseHandle(h_);
    }
    void removeFolderIfEmpty() override {
        // The lock file must go first; a Create that takes the lock meanwhile keeps the folder, as
        // its lock file is in it.
        ::CloseHandle(h_);
        h_ = INVALID_HANDLE_VALUE;
        ::RemoveDirectoryW(longPath(folder_).c_str());
    }

private:
    HANDLE h_;
    fs::path folder_;
};

// A lock file left by a power cut is the program's own whatever became of it: a read-only one (copied,
// or marked with the rest of the folder) loses the mark, and is then taken.
bool clearedReadOnlyMark(const std::wstring& lockFile, DWORD a) {
    if (a == INVALID_FILE_ATTRIBUTES || !(a & FILE_ATTRIBUTE_READONLY)) return false;
    return ::SetFileAttributesW(lockFile.c_str(),
                                (a & ~DWORD{FILE_ATTRIBUTE_READONLY}) | FILE_ATTRIBUTE_HIDDEN);
}

// Why the lock file could not be opened with error `e`: busy when another Create holds the folder.
std::error_code lockRefusal(DWORD e, DWORD lockAttributes, const fs::path& folder) {
    const auto busy = std::make_error_code(std::errc::resource_unavailable_try_again);
    if (e == ERROR_SHARING_VIOLATION) return busy; // another Create holds it
    if (isFolder(lockAttributes)) return std::make_error_code(std::errc::is_a_directory);
    // Access denied is also what a lock file being deleted by the Create that held it gives; a folder
    // that takes no new file gives it with no lock file there. The folder gone since it was made is
    // another Create's doing; one still there that cannot be found is a path too long.
    const bool lockFileThere = lockAttributes != INVALID_FILE_ATTRIBUTES;
    const bool folderThere = attributesOf(longPath(folder)) != INVALID_FILE_ATTRIBUTES;
    if ((e == ERROR_ACCESS_DENIED && lockFileThere) ||
        ((e == ERROR_PATH_NOT_FOUND || e == ERROR_FILE_NOT_FOUND) && !folderThere))
        return busy;
    return windowsError(e);
}

} // namespace

std::error_code windowsError(unsigned long code) {
    const auto portable = [](std::errc e) { return std::make_error_code(e); };
    switch (code) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
        return portable(std::errc::no_such_file_or_directory);
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
        return portable(std::errc::file_exists);
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_USER_MAPPED_FILE:
        return portable(std::errc::resource_unavailable_try_again);
    case ERROR_FILENAME_EXCED_RANGE:
        return portable(std::errc::filename_too_long);
    case ERROR_ACCESS_DENIED:
        return portable(std::errc::permission_denied);
    case ERROR_WRITE_PROTECT:
        return portable(std::errc::read_only_file_system);
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return portable(std::errc::no_space_on_device);
    default:
        return {static_cast<int>(code), std::system_category()};
    }
}

bool RealFileSystem::exists(const fs::path& p, std::error_code& ec) {
    ec.clear();
    const bool folder = namesFolder(p);
    // The attributes of a link are its own: nothing is followed.
    const DWORD attributes = ::GetFileAttributesW(longPath(p).c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES) return !folder || (attributes & FILE_ATTRIBUTE_DIRECTORY);
    const DWORD e = ::GetLastError();
    if (e == ERROR_FILE_NOT_FOUND || e == ERROR_PATH_NOT_FOUND || e == ERROR_DIRECTORY) return false;
    ::SetLastError(e);
    ec = lastError();
    return false;
}

Entry RealFileSystem::look(const fs::path& p, std::error_code& ec) {
    ec.clear();
    const DWORD a = ::GetFileAttributesW(longPath(p).c_str());
    if (a == INVALID_FILE_ATTRIBUTES) {
        const DWORD e = ::GetLastError();
        if (e == ERROR_FILE_NOT_FOUND || e == ERROR_PATH_NOT_FOUND || e == ERROR_DIRECTORY) return {};
        ::SetLastError(e);
        ec = lastError();
        return {};
    }
    const FileKind kind = (a & FILE_ATTRIBUTE_REPARSE_POINT) ? FileKind::Link
                          : (a & FILE_ATTRIBUTE_DIRECTORY)   ? FileKind::Folder
                                                             : FileKind::File;
    Entry entry;
    entry.kind = kind;
    entry.readOnly = (a & FILE_ATTRIBUTE_READONLY) != 0;
    if (kind != FileKind::File) return entry;
    // Asking for no access but its attributes meets no program's sharing.
    const std::wstring w = longPath(p);
    const HANDLE h =
        ::CreateFileW(w.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                      nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (h != INVALID_HANDLE_VALUE) {
        entry.id = idOf(h);
        ::CloseHandle(h);
    }
    entry.heldOpen = heldOpen(w);
    return entry;
}

std::vector<fs::path> RealFileSystem::list(const fs::path& p, std::error_code& ec) {
    ec.clear();
    std::vector<fs::path> names;
    WIN32_FIND_DATAW found;
    const HANDLE h = ::FindFirstFileExW((longPath(p) + L"\\*").c_str(), FindExInfoBasic, &found,
                                        FindExSearchNameMatch, nullptr, 0);
    if (h == INVALID_HANDLE_VALUE) {
        ec = lastError();
        return names;
    }
    do {
        const std::wstring_view name = found.cFileName;
        if (name != L"." && name != L"..") names.emplace_back(name);
    } while (::FindNextFileW(h, &found));
    if (::GetLastError() != ERROR_NO_MORE_FILES) ec = lastError();
    ::FindClose(h);
    return names;
}

std::string RealFileSystem::read(const fs::path& p, std::size_t limit, std::error_code& ec) {
    ec.clear();
    const HANDLE h = ::CreateFileW(longPath(p).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE,
                                   nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        ec = lastError();
        return {};
    }
    std::string bytes;
    BY_HANDLE_FILE_INFORMATION info;
    if (!::GetFileInformationByHandle(h, &info)) {
        ec = lastError();
    } else if (info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) {
        ec = std::make_error_code(std::errc::invalid_argument);
    } else {
        char buffer[1 << 16];
        for (;;) {
            DWORD n = 0;
            if (!::ReadFile(h, buffer, sizeof buffer, &n, nullptr)) {
                ec = lastError();
                break;
            }
            if (n == 0) break;
            if (bytes.size() + n > limit) {
                ec = std::make_error_code(std::errc::file_too_large);
                break;
            }
            bytes.append(buffer, n);
        }
    }
    ::CloseHandle(h);
    return ec ? std::string{} : bytes;
}

std::error_code RealFileSystem::setReadOnly(const fs::path& p, bool on) {
    const std::wstring w = longPath(p);
    const DWORD a = ::GetFileAttributesW(w.c_str());
    if (a == INVALID_FILE_ATTRIBUTES) return lastError();
    const DWORD want = on ? a | FILE_ATTRIBUTE_READONLY : a & ~DWORD{FILE_ATTRIBUTE_READONLY};
    if (want == a) return {};
    return result(::SetFileAttributesW(w.c_str(), want == 0 ? FILE_ATTRIBUTE_NORMAL : want));
}

std::error_code RealFileSystem::makeFolder(const fs::path& p) {
    return result(::CreateDirectoryW(longPath(p).c_str(), nullptr));
}

std::error_code RealFileSystem::remove(const fs::path& p) {
    const std::wstring w = longPath(p);
    if (::DeleteFileW(w.c_str())) return {};
    const auto ec = deniedAt(w, lastError());
    // Only the command's own names are deleted: a read-only mark on one of them (a copy of a read-only
    // file keeps it) is no reason to keep it.
    const DWORD a = ::GetFileAttributesW(w.c_str());
    if (a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_READONLY) && !(a & FILE_ATTRIBUTE_DIRECTORY) &&
        ::SetFileAttributesW(w.c_str(), (a & ~DWORD{FILE_ATTRIBUTE_READONLY}) | FILE_ATTRIBUTE_NORMAL) &&
        ::DeleteFileW(w.c_str()))
        return {};
    return ec;
}

std::error_code RealFileSystem::removeFolder(const fs::path& p) {
    return result(::RemoveDirectoryW(longPath(p).c_str()));
}

std::unique_ptr<OutputFile> RealFileSystem::open(const fs::path& p, std::error_code& ec) {
    const std::wstring w = longPath(p);
    const HANDLE h = ::CreateFileW(w.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                   FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        ec = deniedAt(w, lastError());
        return nullptr;
    }
    ec.clear();
    return std::make_unique<WindowsFile>(h);
}

std::error_code RealFileSystem::rename(const fs::path& from, const fs::path& to) {
    const std::wstring target = longPath(to);
    if (::MoveFileExW(longPath(from).c_str(), target.c_str(),
                      MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return {};
    return deniedAt(target, lastError());
}

std::error_code RealFileSystem::link(const fs::path& from, const fs::path& to) {
    if (::CreateHardLinkW(longPath(to).c_str(), longPath(from).c_str(), nullptr)) return {};
    const DWORD e = ::GetLastError();
    // FAT, exFAT and many network drives have no hard links.
    if (e == ERROR_INVALID_FUNCTION || e == ERROR_NOT_SUPPORTED || e == ERROR_INVALID_PARAMETER)
        return std::make_error_code(std::errc::operation_not_supported);
    ::SetLastError(e);
    return lastError();
}

std::error_code RealFileSystem::syncFolder(const fs::path& p) {
    // Renames are written through already (MOVEFILE_WRITE_THROUGH), and a folder's entries cannot be
    // flushed on their own on most Windows file systems: this is the best the system offers, and a
    // folder that cannot be opened for it (held open by another program, no access) is no failure of
    // a Create whose renames went through.
    const HANDLE h = ::CreateFileW(longPath(p).c_str(), GENERIC_READ | GENERIC_WRITE,
                                   FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                   OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        const DWORD e = ::GetLastError();
        if (e != ERROR_FILE_NOT_FOUND && e != ERROR_PATH_NOT_FOUND) return {};
        ::SetLastError(e);
        return lastError();
    }
    ::FlushFileBuffers(h);
    ::CloseHandle(h);
    return {};
}

std::unique_ptr<FolderLock> RealFileSystem::lockFolder(const fs::path& p, std::error_code& ec) {
    const std::wstring lockFile =
        longPath(p / fs::path(std::u8string(kLockFileName.begin(), kLockFileName.end())));
    for (int attempt = 0;; ++attempt) {
        const HANDLE h = ::CreateFileW(
            lockFile.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
            FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
        if (h != INVALID_HANDLE_VALUE) {
            ec.clear();
            return std::make_unique<WindowsFolderLock>(h, p);
        }
        const DWORD e = ::GetLastError();
        const DWORD lockAttributes = attributesOf(lockFile);
        if (e == ERROR_ACCESS_DENIED && attempt < 2 && clearedReadOnlyMark(lockFile, lockAttributes))
            continue;
        ec = lockRefusal(e, lockAttributes, p);
        // A lock file that was going away just before the look: one more try tells.
        if (ec == std::errc::permission_denied && attempt == 0) continue;
        return nullptr;
    }
}

} // namespace vantrel
