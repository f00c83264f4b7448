#pragma once
// The file-system steps of the Create command, behind one seam so that a test can make any
// single step fail with any system error. The program uses RealFileSystem.
//
// No step follows a link at the path it is given, except a folder named with a trailing separator:
// a folder the user made into a link is used as it is.
//
// Errors. A step that fails says why in a std::error_code. The answers Create tells apart come as
// these portable conditions on every system, so one test of them holds everywhere; any other keeps
// the system's own code, and the message the system's own words (errorText):
//   no_such_file_or_directory       nothing at the path, or a folder on the way is missing
//   file_exists                     something is at a path that must be new
//   resource_unavailable_try_again  another program holds the file open (on Windows whatever sharing
//                                   it opened it with), or another Create holds the folder's lock
//   is_a_directory                  a folder stands where a file is named
//   filename_too_long               the path is longer than the system takes
//   permission_denied               the user may not change the folder or the file
//   read_only_file_system           the drive is write-protected
//   no_space_on_device              the drive (or the user's share of it) is full
//   operation_not_supported         link() only: the file system has no hard links
//   invalid_argument, file_too_large  read() only: no regular file there; longer than the limit
// On Windows `windowsError` turns the system's codes into these; its test runs under Wine.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace vantrel {

// Which file a path or an open file is: the same file keeps its id when it is renamed (on Windows' FAT
// when the new name is no longer than the old, as Create's final names are), and another file may
// get it once this one is deleted.
struct FileId {
    std::uint64_t device = 0;
    std::uint64_t file = 0;
    bool operator==(const FileId&) const = default;
};

class OutputFile {
public:
    OutputFile() = default;
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;
    virtual ~OutputFile() = default;
    virtual std::error_code write(std::string_view bytes) = 0;
    // Flushes the bytes to the disk itself (fsync), so a rename never exposes a partial file.
    virtual std::error_code flush() = 0;
    virtual std::error_code close() = 0;
    // The file written, as it was when it was made.
    virtual FileId id() const = 0;
};

// On Windows the lock is this file in the bot folder, which the system deletes when the lock goes.
inline constexpr std::string_view kLockFileName = ".vantrel-create.lock";

// Held while one Create works in a bot folder; another process asking for the same folder is told
// it is busy. Giving it up leaves no file behind.
class FolderLock {
public:
    FolderLock() = default;
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    virtual ~FolderLock() = default; // gives the lock up
    // Deletes the locked folder if it is empty and gives the lock up, in the order that keeps another
    // Create from working in a folder that is about to go.
    virtual void removeFolderIfEmpty() = 0;
};

// What is at a path, the path itself and not what a link points to.
enum class FileKind { None, File, Folder, Link, Other };

struct Entry {
    FileKind kind = FileKind::None;
    // A file the system will not let be replaced or deleted until the mark is cleared (Windows'
    // read-only attribute; a file's mode bits stop neither on POSIX systems).
    bool readOnly = false;
    FileId id; // for a file
    // Another program holds the file open so that it cannot be replaced or deleted now, whatever it
    // lets others do with it (Windows; never on POSIX systems, where an open file is no obstacle).
    bool heldOpen = false;
};

class FileSystem {
public:
    virtual ~FileSystem() = default;
    // True for an existing folder, file or link (a dangling one too); a trailing separator names the
    // folder before it. A missing path, or a file where a folder is named, is an answer, not an error.
    virtual bool exists(const std::filesystem::path& p, std::error_code& ec) = 0;
    // What is at `p`; a missing path is an answer (FileKind::None), not an error.
    virtual Entry look(const std::filesystem::path& p, std::error_code& ec) = 0;
    // The names of the entries in the folder `p`, in no order.
    virtual std::vector<std::filesystem::path> list(const std::filesystem::path& p, std::error_code& ec) = 0;
    // The bytes of the regular file at `p` (never through a link): file_too_large past `limit` bytes,
    // invalid_argument when something other than a file is there.
    virtual std::string read(const std::filesystem::path& p, std::size_t limit, std::error_code& ec) = 0;
    // Sets or clears a file's read-only mark, where the system has one.
    virtual std::error_code setReadOnly(const std::filesystem::path& p, bool on) = 0;
    virtual std::error_code makeFolder(const std::filesystem::path& p) = 0;
    // Deletes a file or a link (never what it points to), never a folder.
    virtual std::error_code remove(const std::filesystem::path& p) = 0;
    // Deletes an empty folder.
    virtual std::error_code removeFolder(const std::filesystem::path& p) = 0;
    // Creates a new, empty file for writing; fails when anything, a link included, is at the path.
    virtual std::unique_ptr<OutputFile> open(const std::filesystem::path& p, std::error_code& ec) = 0;
    // Replaces `to` in one step when it exists; a link at `to` is replaced, not followed.
    virtual std::error_code rename(const std::filesystem::path& from, const std::filesystem::path& to) = 0;
    // Gives the file `from` the second name `to` (a hard link; a link itself, never what it points to).
    // operation_not_supported where the file system has no hard links (FAT, exFAT, some network drives).
    virtual std::error_code link(const std::filesystem::path& from, const std::filesystem::path& to) = 0;
    // Writes a folder's entries to the disk, so a rename or a new entry in it survives a power cut.
    virtual std::error_code syncFolder(const std::filesystem::path& p) = 0;
    // Locks an existing folder against other processes without waiting: resource_unavailable_try_again
    // when another holds it, or when the folder went away or was replaced while this one waited.
    virtual std::unique_ptr<FolderLock> lockFolder(const std::filesystem::path& p, std::error_code& ec) = 0;
};

#ifdef _WIN32
// The portable condition of a Windows error code where the contract above names one; otherwise the
// code itself, in the system category.
std::error_code windowsError(unsigned long code);
#endif

class RealFileSystem final : public FileSystem {
public:
    bool exists(const std::filesystem::path& p, std::error_code& ec) override;
    Entry look(const std::filesystem::path& p, std::error_code& ec) override;
    std::vector<std::filesystem::path> list(const std::filesystem::path& p, std::error_code& ec) override;
    std::string read(const std::filesystem::path& p, std::size_t limit, std::error_code& ec) override;
    std::error_code setReadOnly(const std::filesystem::path& p, bool on) override;
    std::error_code makeFolder(const std::filesystem::path& p) override;
    std::error_code remove(const std::filesystem::path& p) override;
    std::error_code removeFolder(const std::filesystem::path& p) override;
    std::unique_ptr<OutputFile> open(const std::filesystem::path& p, std::error_code& ec) override;
    std::error_code rename(const std::filesystem::path& from, const std::filesystem::path& to) override;
    std::error_code link(const std::filesystem::path& from, const std::filesystem::path& to) override;
    std::error_code syncFolder(const std::filesystem::path& p) override;
    std::unique_ptr<FolderLock> lockFolder(const std::filesystem::path& p, std::error_code& ec) override;
};

} // namespace vantrel
