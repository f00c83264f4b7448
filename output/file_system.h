#pragma once
// The file-system steps of the Create command, behind one seam so that a test can make any
// single step fail with any system error. The program uses RealFileSystem.

#include <filesystem>
#include <memory>
#include <string_view>
#include <system_error>

namespace vantrel {

class OutputFile {
public:
    virtual ~OutputFile() = default;
    virtual std::error_code write(std::string_view bytes) = 0;
    // Flushes the bytes to the disk itself (fsync), so a rename never exposes a partial file.
    virtual std::error_code flush() = 0;
    virtual std::error_code close() = 0;
};

class FileSystem {
public:
    virtual ~FileSystem() = default;
    // True for an existing folder or file; a trailing separator names the folder before it.
    virtual bool exists(const std::filesystem::path& p, std::error_code& ec) = 0;
    virtual std::error_code makeFolder(const std::filesystem::path& p) = 0;
    // Deletes a file, never a folder.
    virtual std::error_code remove(const std::filesystem::path& p) = 0;
    // Creates the file empty (truncating any earlier one) for writing.
    virtual std::unique_ptr<OutputFile> open(const std::filesystem::path& p, std::error_code& ec) = 0;
    // Replaces `to` in one step when it exists.
    virtual std::error_code rename(const std::filesystem::path& from, const std::filesystem::path& to) = 0;
};

class RealFileSystem final : public FileSystem {
public:
    bool exists(const std::filesystem::path& p, std::error_code& ec) override;
    std::error_code makeFolder(const std::filesystem::path& p) override;
    std::error_code remove(const std::filesystem::path& p) override;
    std::unique_ptr<OutputFile> open(const std::filesystem::path& p, std::error_code& ec) override;
    std::error_code rename(const std::filesystem::path& from, const std::filesystem::path& to) override;
};

} // namespace vantrel
