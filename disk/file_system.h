#pragma once
// The file-system steps of the Create command, behind one seam so that a test can make any
// single step fail with any system error. The program uses RealFileSystem.
//
// No step follows a link at the path it is given, except a folder named with a trailing separator:
// a folder the user made into a link is used as it is.

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>

namespace vantrel {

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
};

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
};

class FileSystem {
public:
    virtual ~FileSystem() = default;
    // True for an existing folder, file or link (a dangling one too); a trailing separator names the
    // folder before it. A missing path, or a file where a folder is named, is an answer, not an error.
    virtual bool exists(const std::filesystem::path& p, std::error_code& ec) = 0;
    // What is at `p`; a missing path is an answer (FileKind::None), not an error.
    virtual Entry look(const std::filesystem::path& p, std::error_code& ec) = 0;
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

class RealFileSystem final : public FileSystem {
public:
    bool exists(const std::filesystem::path& p, std::error_code& ec) override;
    Entry look(const std::filesystem::path& p, std::error_code& ec) override;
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
