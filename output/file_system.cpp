#include "file_system.h"

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace vantrel {

namespace fs = std::filesystem;

namespace {

// One write call at most this long: some systems refuse larger counts.
constexpr std::size_t kMaxWrite = std::size_t{1} << 30;

} // namespace

#ifdef _WIN32

namespace {

bool namesFolder(const fs::path& p) {
    const auto& s = p.native();
    return !s.empty() && (s.back() == L'\\' || s.back() == L'/');
}

// The few answers the command tells apart, as portable conditions; the rest keep their system text.
std::error_code lastError() {
    const DWORD e = ::GetLastError();
    switch (e) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
        return std::make_error_code(std::errc::no_such_file_or_directory);
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
        return std::make_error_code(std::errc::file_exists);
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
        return std::make_error_code(std::errc::resource_unavailable_try_again);
    default:
        return {static_cast<int>(e), std::system_category()};
    }
}

std::error_code result(BOOL ok) {
    return ok ? std::error_code{} : lastError();
}

class WindowsFile final : public OutputFile {
public:
    explicit WindowsFile(HANDLE h)
        : h_(h) {}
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

private:
    HANDLE h_;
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
        ::RemoveDirectoryW(folder_.c_str());
    }

private:
    HANDLE h_;
    fs::path folder_;
};

} // namespace

bool RealFileSystem::exists(const fs::path& p, std::error_code& ec) {
    ec.clear();
    std::wstring s = p.native();
    const bool folder = namesFolder(p);
    if (folder) s.pop_back();
    // The attributes of a link are its own: nothing is followed.
    const DWORD attributes = ::GetFileAttributesW(s.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES) return !folder || (attributes & FILE_ATTRIBUTE_DIRECTORY);
    const DWORD e = ::GetLastError();
    if (e == ERROR_FILE_NOT_FOUND || e == ERROR_PATH_NOT_FOUND || e == ERROR_DIRECTORY) return false;
    ::SetLastError(e);
    ec = lastError();
    return false;
}

std::error_code RealFileSystem::makeFolder(const fs::path& p) {
    return result(::CreateDirectoryW(p.c_str(), nullptr));
}

std::error_code RealFileSystem::remove(const fs::path& p) {
    return result(::DeleteFileW(p.c_str()));
}

std::error_code RealFileSystem::removeFolder(const fs::path& p) {
    return result(::RemoveDirectoryW(p.c_str()));
}

std::unique_ptr<OutputFile> RealFileSystem::open(const fs::path& p, std::error_code& ec) {
    const HANDLE h = ::CreateFileW(p.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                   FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        ec = lastError();
        return nullptr;
    }
    ec.clear();
    return std::make_unique<WindowsFile>(h);
}

std::error_code RealFileSystem::rename(const fs::path& from, const fs::path& to) {
    return result(
        ::MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH));
}

std::error_code RealFileSystem::keep(const fs::path& from, const fs::path& to) {
    if (::CreateHardLinkW(to.c_str(), from.c_str(), nullptr)) return {};
    const auto linkError = lastError();
    const DWORD attributes = ::GetFileAttributesW(from.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return lastError();
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) return std::make_error_code(std::errc::is_a_directory);
    if (linkError == std::errc::file_exists) return linkError;
    // FAT and some network drives have no hard links.
    return result(::CopyFileExW(from.c_str(), to.c_str(), nullptr, nullptr, nullptr,
                                COPY_FILE_FAIL_IF_EXISTS | COPY_FILE_COPY_SYMLINK));
}

std::error_code RealFileSystem::syncFolder(const fs::path& p) {
    const HANDLE h = ::CreateFileW(p.c_str(), GENERIC_READ | GENERIC_WRITE,
                                   FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                   OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        // Renames are written through already; a folder that cannot be opened so leaves nothing to do.
        const DWORD e = ::GetLastError();
        if (e == ERROR_ACCESS_DENIED || e == ERROR_INVALID_PARAMETER) return {};
        ::SetLastError(e);
        return lastError();
    }
    const BOOL flushed = ::FlushFileBuffers(h);
    const DWORD e = ::GetLastError();
    ::CloseHandle(h);
    if (flushed || e == ERROR_INVALID_FUNCTION || e == ERROR_ACCESS_DENIED) return {};
    ::SetLastError(e);
    return lastError();
}

std::unique_ptr<FolderLock> RealFileSystem::lockFolder(const fs::path& p, std::error_code& ec) {
    const fs::path lockFile = p / L".vantrel-create.lock";
    const HANDLE h = ::CreateFileW(
        lockFile.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
        FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        const DWORD e = ::GetLastError();
        // Held by another, being deleted by it, or its folder just went: try again.
        if (e == ERROR_SHARING_VIOLATION || e == ERROR_ACCESS_DENIED || e == ERROR_PATH_NOT_FOUND ||
            e == ERROR_FILE_NOT_FOUND) {
            ec = std::make_error_code(std::errc::resource_unavailable_try_again);
        } else {
            ::SetLastError(e);
            ec = lastError();
        }
        return nullptr;
    }
    ec.clear();
    return std::make_unique<WindowsFolderLock>(h, p);
}

#else // POSIX

namespace {

std::error_code lastError() {
    return {errno, std::generic_category()};
}

std::error_code result(int rc) {
    return rc == 0 ? std::error_code{} : lastError();
}

class PosixFile final : public OutputFile {
public:
    explicit PosixFile(int fd)
        : fd_(fd) {}
    ~PosixFile() override {
        if (fd_ >= 0) ::close(fd_);
    }
    std::error_code write(std::string_view bytes) override {
        while (!bytes.empty()) {
            const auto n = ::write(fd_, bytes.data(), std::min(bytes.size(), kMaxWrite));
            if (n < 0) {
                if (errno == EINTR) continue;
                return lastError();
            }
            bytes.remove_prefix(static_cast<std::size_t>(n));
        }
        return {};
    }
    std::error_code flush() override { return result(::fsync(fd_)); }
    std::error_code close() override {
        const int fd = fd_;
        fd_ = -1;
        return result(::close(fd));
    }

private:
    int fd_;
};

// flock on the folder's own descriptor: nothing is written, and the system drops the lock when the
// process ends, however it ends.
class PosixFolderLock final : public FolderLock {
public:
    PosixFolderLock(int fd, fs::path folder)
        : fd_(fd)
        , folder_(std::move(folder)) {}
    ~PosixFolderLock() override {
        if (fd_ >= 0) ::close(fd_);
    }
    void removeFolderIfEmpty() override {
        // Still locked: a Create waiting for this folder sees it gone and makes a new one.
        ::rmdir(folder_.c_str());
        ::close(fd_);
        fd_ = -1;
    }

private:
    int fd_;
    fs::path folder_;
};

// Where the file system has no hard links (FAT, some network mounts): a synced copy of the file,
// or of the link itself.
std::error_code copyOf(const fs::path& from, const fs::path& to, const struct stat& st) {
    if (S_ISLNK(st.st_mode)) {
        std::vector<char> target(static_cast<std::size_t>(std::max<off_t>(st.st_size, 255)) + 1);
        const auto n = ::readlink(from.c_str(), target.data(), target.size());
        if (n < 0) return lastError();
        return result(::symlink(std::string(target.data(), static_cast<std::size_t>(n)).c_str(), to.c_str()));
    }
    const int in = ::open(from.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (in < 0) return lastError();
    const int out =
        ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, st.st_mode & 07777);
    if (out < 0) {
        const auto ec = lastError();
        ::close(in);
        return ec;
    }
    PosixFile copy(out);
    std::error_code ec;
    std::vector<char> buffer(1 << 16);
    for (;;) {
        const auto n = ::read(in, buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) ec = lastError();
        if (n <= 0) break;
        if ((ec = copy.write({buffer.data(), static_cast<std::size_t>(n)}))) break;
    }
    ::close(in);
    if (!ec) ec = copy.flush();
    if (const auto closed = copy.close(); !ec) ec = closed;
    if (ec) ::unlink(to.c_str());
    return ec;
}

} // namespace

bool RealFileSystem::exists(const fs::path& p, std::error_code& ec) {
    ec.clear();
    // lstat sees a link itself; "folder/" resolves the folder, a link to one included.
    struct stat st;
    if (::lstat(p.c_str(), &st) == 0) return true;
    if (errno != ENOENT && errno != ENOTDIR) ec = lastError();
    return false;
}

std::error_code RealFileSystem::makeFolder(const fs::path& p) {
    return result(::mkdir(p.c_str(), 0777));
}

std::error_code RealFileSystem::remove(const fs::path& p) {
    // unlink takes a link, not its target, and refuses a folder.
    return result(::unlink(p.c_str()));
}

std::error_code RealFileSystem::removeFolder(const fs::path& p) {
    return result(::rmdir(p.c_str()));
}

std::unique_ptr<OutputFile> RealFileSystem::open(const fs::path& p, std::error_code& ec) {
    const int fd = ::open(p.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) {
        ec = lastError();
        return nullptr;
    }
    ec.clear();
    return std::make_unique<PosixFile>(fd);
}

std::error_code RealFileSystem::rename(const fs::path& from, const fs::path& to) {
    return result(::rename(from.c_str(), to.c_str())); // replaces `to` atomically
}

std::error_code RealFileSystem::keep(const fs::path& from, const fs::path& to) {
    // linkat without AT_SYMLINK_FOLLOW links a link itself.
    if (::linkat(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), 0) == 0) return {};
    const auto linkError = lastError();
    if (linkError == std::errc::no_such_file_or_directory || linkError == std::errc::file_exists ||
        linkError == std::errc::not_a_directory)
        return linkError;
    struct stat st;
    if (::lstat(from.c_str(), &st) != 0) return lastError();
    if (S_ISDIR(st.st_mode)) return std::make_error_code(std::errc::is_a_directory);
    return copyOf(from, to, st);
}

std::error_code RealFileSystem::syncFolder(const fs::path& p) {
    const int fd = ::open(p.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return lastError();
    auto ec = result(::fsync(fd));
    // A file system that cannot sync a folder writes its entries through.
    if (ec == std::errc::invalid_argument) ec.clear();
    ::close(fd);
    return ec;
}

std::unique_ptr<FolderLock> RealFileSystem::lockFolder(const fs::path& p, std::error_code& ec) {
    const auto busy = std::make_error_code(std::errc::resource_unavailable_try_again);
    const int fd = ::open(p.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        ec = errno == ENOENT ? busy : lastError(); // gone since it was made: try again
        return nullptr;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int e = errno;
        if (e == EWOULDBLOCK || e == EINTR) {
            ::close(fd);
            ec = busy;
            return nullptr;
        }
        // No locks on this file system (some network mounts): the command still works, unguarded.
        if (e != ENOLCK && e != EOPNOTSUPP && e != EBADF && e != EINVAL) {
            ::close(fd);
            ec = {e, std::generic_category()};
            return nullptr;
        }
    }
    // The Create that held the lock may have deleted the folder, or it was replaced meanwhile.
    struct stat held, now;
    if (::fstat(fd, &held) != 0 || ::stat(p.c_str(), &now) != 0 || held.st_dev != now.st_dev ||
        held.st_ino != now.st_ino) {
        ::close(fd);
        ec = busy;
        return nullptr;
    }
    ec.clear();
    return std::make_unique<PosixFolderLock>(fd, p);
}

#endif

} // namespace vantrel
