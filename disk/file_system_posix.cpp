// The file system on Linux and the other POSIX systems.

#include "file_system.h"

#include <algorithm>
#include <cerrno>
#include <string>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vantrel {

namespace fs = std::filesystem;

namespace {

// One write call at most this long: some systems refuse larger counts.
constexpr std::size_t kMaxWrite = std::size_t{1} << 30;

std::error_code lastError() {
    return {errno, std::generic_category()};
}

std::error_code result(int rc) {
    return rc == 0 ? std::error_code{} : lastError();
}

FileId idOf(const struct stat& st) {
    return {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
}

class PosixFile final : public OutputFile {
public:
    PosixFile(int fd, FileId id)
        : fd_(fd)
        , id_(id) {}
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
    FileId id() const override { return id_; }

private:
    int fd_;
    FileId id_;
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

} // namespace

bool RealFileSystem::exists(const fs::path& p, std::error_code& ec) {
    ec.clear();
    // lstat sees a link itself; "folder/" resolves the folder, a link to one included.
    struct stat st;
    if (::lstat(p.c_str(), &st) == 0) return true;
    if (errno != ENOENT && errno != ENOTDIR) ec = lastError();
    return false;
}

Entry RealFileSystem::look(const fs::path& p, std::error_code& ec) {
    ec.clear();
    struct stat st;
    if (::lstat(p.c_str(), &st) != 0) {
        if (errno != ENOENT && errno != ENOTDIR) ec = lastError();
        return {};
    }
    const FileKind kind = S_ISREG(st.st_mode)   ? FileKind::File
                          : S_ISDIR(st.st_mode) ? FileKind::Folder
                          : S_ISLNK(st.st_mode) ? FileKind::Link
                                                : FileKind::Other;
    return {kind, false, idOf(st)};
}

std::vector<fs::path> RealFileSystem::list(const fs::path& p, std::error_code& ec) {
    ec.clear();
    std::vector<fs::path> names;
    DIR* dir = ::opendir(p.c_str());
    if (!dir) {
        ec = lastError();
        return names;
    }
    errno = 0;
    while (const dirent* e = ::readdir(dir)) {
        const std::string_view name = e->d_name;
        if (name != "." && name != "..") names.emplace_back(name);
        errno = 0;
    }
    if (errno != 0) ec = lastError();
    ::closedir(dir);
    return names;
}

std::string RealFileSystem::read(const fs::path& p, std::size_t limit, std::error_code& ec) {
    ec.clear();
    // O_NONBLOCK: a FIFO planted at the path must not hang the read.
    const int fd = ::open(p.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        ec = errno == ELOOP ? std::make_error_code(std::errc::invalid_argument) : lastError();
        return {};
    }
    std::string bytes;
    struct stat st;
    if (::fstat(fd, &st) != 0) {
        ec = lastError();
    } else if (!S_ISREG(st.st_mode)) {
        ec = std::make_error_code(std::errc::invalid_argument);
    } else {
        char buffer[1 << 16];
        for (;;) {
            const auto n = ::read(fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) ec = lastError();
            if (n <= 0) break;
            if (bytes.size() + static_cast<std::size_t>(n) > limit) {
                ec = std::make_error_code(std::errc::file_too_large);
                break;
            }
            bytes.append(buffer, static_cast<std::size_t>(n));
        }
    }
    ::close(fd);
    return ec ? std::string{} : bytes;
}

std::error_code RealFileSystem::setReadOnly(const fs::path&, bool) {
    return {}; // a file's mode stops no rename or deletion in its folder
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
    struct stat st;
    if (::fstat(fd, &st) != 0) {
        ec = lastError();
        ::close(fd);
        ::unlink(p.c_str()); // just made, and empty
        return nullptr;
    }
    ec.clear();
    return std::make_unique<PosixFile>(fd, idOf(st));
}

std::error_code RealFileSystem::rename(const fs::path& from, const fs::path& to) {
    return result(::rename(from.c_str(), to.c_str())); // replaces `to` atomically
}

std::error_code RealFileSystem::link(const fs::path& from, const fs::path& to) {
    // linkat without AT_SYMLINK_FOLLOW links a link itself.
    if (::linkat(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), 0) == 0) return {};
    const int e = errno;
    // FAT and exFAT (in the kernel or through FUSE) and some network mounts have no hard links.
    if (e == EPERM || e == ENOSYS || e == EOPNOTSUPP || e == EXDEV)
        return std::make_error_code(std::errc::operation_not_supported);
    return {e, std::generic_category()};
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

} // namespace vantrel
