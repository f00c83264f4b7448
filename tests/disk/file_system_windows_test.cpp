// The error contract of the FileSystem seam on Windows: the system's codes as the portable conditions
// Create tells apart, and the real calls that give them.

#include "file_system.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <system_error>

#include <windows.h>

namespace vantrel {
namespace {

namespace fs = std::filesystem;

TEST(WindowsErrors, MapToTheConditionsTheContractNames) {
    using enum std::errc;
    const struct {
        DWORD code;
        std::errc condition;
    } rows[] = {
        {ERROR_FILE_NOT_FOUND, no_such_file_or_directory},
        {ERROR_PATH_NOT_FOUND, no_such_file_or_directory},
        {ERROR_FILE_EXISTS, file_exists},
        {ERROR_ALREADY_EXISTS, file_exists},
        {ERROR_SHARING_VIOLATION, resource_unavailable_try_again},
        {ERROR_LOCK_VIOLATION, resource_unavailable_try_again},
        {ERROR_USER_MAPPED_FILE, resource_unavailable_try_again},
        {ERROR_FILENAME_EXCED_RANGE, filename_too_long},
        {ERROR_ACCESS_DENIED, permission_denied},
        {ERROR_WRITE_PROTECT, read_only_file_system},
        {ERROR_DISK_FULL, no_space_on_device},
        {ERROR_HANDLE_DISK_FULL, no_space_on_device},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.code);
        const std::error_code ec = windowsError(row.code);
        EXPECT_EQ(ec, std::make_error_code(row.condition));
        EXPECT_EQ(ec.category(), std::generic_category());
    }
    // Any other keeps its own code, and so the system's own words.
    EXPECT_EQ(windowsError(ERROR_CRC), std::error_code(ERROR_CRC, std::system_category()));
}

class WindowsCalls : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("vantrel-disk-" + std::to_string(::GetCurrentProcessId()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        std::ofstream(dir_ / "file") << "x";
        std::ofstream(dir_ / "new") << "y";
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    fs::path dir_;
    RealFileSystem files_;
};

// A program that holds a file open keeps it from being replaced or deleted whatever sharing it asked
// for; the seam says "in use" each time, and look() tells it before anything is tried.
TEST_F(WindowsCalls, AFileHeldOpenIsInUseWhateverItsSharing) {
    for (const DWORD sharing :
         {DWORD{0}, DWORD{FILE_SHARE_READ}, DWORD{FILE_SHARE_READ | FILE_SHARE_WRITE}}) {
        SCOPED_TRACE(sharing);
        const HANDLE h = ::CreateFileW((dir_ / "file").c_str(), GENERIC_READ, sharing, nullptr, OPEN_EXISTING,
                                       FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(h, INVALID_HANDLE_VALUE);
        std::error_code ec;
        EXPECT_TRUE(files_.look(dir_ / "file", ec).heldOpen);
        EXPECT_EQ(files_.rename(dir_ / "new", dir_ / "file"), std::errc::resource_unavailable_try_again);
        EXPECT_EQ(files_.remove(dir_ / "file"), std::errc::resource_unavailable_try_again);
        ::CloseHandle(h);
        EXPECT_FALSE(files_.look(dir_ / "file", ec).heldOpen);
    }
}

TEST_F(WindowsCalls, AFolderWhereAFileIsNamedIsSaidToBeOne) {
    fs::create_directory(dir_ / "folder");
    EXPECT_EQ(files_.rename(dir_ / "new", dir_ / "folder"), std::errc::is_a_directory);
    EXPECT_EQ(files_.remove(dir_ / "folder"), std::errc::is_a_directory);
    fs::create_directory(dir_ / "locked");
    fs::create_directory(dir_ / "locked" / ".vantrel-create.lock");
    std::error_code ec;
    EXPECT_EQ(files_.lockFolder(dir_ / "locked", ec), nullptr);
    EXPECT_EQ(ec, std::errc::is_a_directory);
}

// The same file keeps its id under a new name; an open file tells the id of what it wrote.
TEST_F(WindowsCalls, AFileKeepsItsIdWhenRenamed) {
    std::error_code ec;
    auto out = files_.open(dir_ / "written.vantrel-new", ec);
    ASSERT_TRUE(out) << ec.message();
    const FileId id = out->id();
    ASSERT_FALSE(out->close());
    EXPECT_NE(id, FileId{});
    ASSERT_FALSE(files_.rename(dir_ / "written.vantrel-new", dir_ / "written"));
    EXPECT_EQ(files_.look(dir_ / "written", ec).id, id);
    EXPECT_NE(files_.look(dir_ / "file", ec).id, id);
}

} // namespace
} // namespace vantrel
