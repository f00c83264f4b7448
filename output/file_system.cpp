#include "file_system.h"

#include <cerrno>
#include <fcntl.h>
#ifdef _WIN32
#include <io.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace vantrel {

namespace fs = std::filesystem;

namespace {
std::error_code lastError() {
    return {errno, std::generic_category()};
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
            const auto n = ::write(fd_, bytes.data(), static_cast<unsigned>(bytes.size()));
            if (n < 0) {
                if (errno == EINTR) continue;
                return lastError();
            }
            bytes.remove_prefix(static_cast<std::size_t>(n));
        }
        return {};
    }
    std::error_code flush() override {
#ifdef _WIN32
        return ::_commit(fd_) == 0 ? std::error_code{} : lastError();
#else
        return ::fsync(fd_) == 0 ? std::error_code{} : lastError();
#endif
    }
    std::error_code close() override {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0 ? std::error_code{} : lastError();
    }

private:
    int fd_;
};
} // namespace

bool RealFileSystem::exists(const fs::path& p, std::error_code& ec) {
    // status() resolves "folder/" to the folder; not_found is an answer, not an error.
    const auto st = fs::status(p, ec);
    if (ec == std::errc::no_such_file_or_directory || ec == std::errc::not_a_directory) ec.clear();
    return !ec && fs::exists(st);
}

std::error_code RealFileSystem::makeFolder(const fs::path& p) {
    std::error_code ec;
    fs::create_directory(p, ec);
    return ec;
}

std::error_code RealFileSystem::remove(const fs::path& p) {
    // A file only: std::filesystem::remove would also take an empty folder of that name.
#ifdef _WIN32
    if (::DeleteFileW(p.c_str())) return {};
    return {static_cast<int>(::GetLastError()), std::system_category()};
#else
    return ::unlink(p.c_str()) == 0 ? std::error_code{} : lastError();
#endif
}

std::unique_ptr<OutputFile> RealFileSystem::open(const fs::path& p, std::error_code& ec) {
#ifdef _WIN32
    const int fd = ::_wopen(p.c_str(), _O_WRONLY | _O_CREAT | _O_TRUNC | _O_BINARY, _S_IREAD | _S_IWRITE);
#else
    const int fd = ::open(p.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
#endif
    if (fd < 0) {
        ec = lastError();
        return nullptr;
    }
    ec.clear();
    return std::make_unique<PosixFile>(fd);
}

std::error_code RealFileSystem::rename(const fs::path& from, const fs::path& to) {
#ifdef _WIN32
    if (::MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return {};
    return {static_cast<int>(::GetLastError()), std::system_category()};
#else
    std::error_code ec;
    fs::rename(from, to, ec); // rename(2) replaces the target atomically
    return ec;
#endif
}

} // namespace vantrel
