// Error texts on Windows: the system's own words in the user's language.

#include "error_text.h"

#include <cerrno>
#include <utility>

#include <windows.h>

namespace vantrel {

namespace {

std::string toUtf8(const wchar_t* text, int length) {
    const int size = ::WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(size > 0 ? size : 0), '\0');
    if (size > 0) ::WideCharToMultiByte(CP_UTF8, 0, text, length, out.data(), size, nullptr, nullptr);
    return out;
}

// The system's own text in the user's language, without the line break it ends with.
std::string systemText(DWORD code) {
    wchar_t* buffer = nullptr;
    const DWORD length = ::FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                              FORMAT_MESSAGE_IGNORE_INSERTS,
                                          nullptr, code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    if (length == 0) return {};
    DWORD end = length;
    while (end > 0 && (buffer[end - 1] == L'\r' || buffer[end - 1] == L'\n' || buffer[end - 1] == L' '))
        --end;
    std::string text = toUtf8(buffer, static_cast<int>(end));
    ::LocalFree(buffer);
    return text;
}

// The C library's errno values the file steps can meet, and the Windows errors that say the same.
DWORD windowsCounterpart(int error) {
    static const std::pair<int, DWORD> table[] = {
        {EACCES, ERROR_ACCESS_DENIED},
        {EPERM, ERROR_ACCESS_DENIED},
        {ENOENT, ERROR_PATH_NOT_FOUND},
        {EEXIST, ERROR_FILE_EXISTS},
        {ENOSPC, ERROR_DISK_FULL},
        {EROFS, ERROR_WRITE_PROTECT},
        {ENAMETOOLONG, ERROR_FILENAME_EXCED_RANGE},
        {ENOTDIR, ERROR_DIRECTORY},
        {EISDIR, ERROR_ACCESS_DENIED},
        {EINVAL, ERROR_INVALID_NAME},
        {EMFILE, ERROR_TOO_MANY_OPEN_FILES},
        {EBUSY, ERROR_BUSY},
        {ENOTEMPTY, ERROR_DIR_NOT_EMPTY},
        {EXDEV, ERROR_NOT_SAME_DEVICE},
        {ENOMEM, ERROR_NOT_ENOUGH_MEMORY},
        {EIO, ERROR_IO_DEVICE},
        {EBADF, ERROR_INVALID_HANDLE},
        {EAGAIN, ERROR_SHARING_VIOLATION},
        {ELOOP, ERROR_CANT_RESOLVE_FILENAME},
    };
    for (const auto& [errnoValue, windowsError] : table)
        if (errnoValue == error) return windowsError;
    return 0;
}

// The C library's own text comes in the ANSI code page.
std::string fromAnsi(const std::string& text) {
    const int size = ::MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    if (size <= 0) return text;
    std::wstring wide(static_cast<std::size_t>(size), L'\0');
    ::MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), wide.data(), size);
    return toUtf8(wide.data(), size);
}

} // namespace

std::string errorText(const std::error_code& ec) {
    DWORD code = 0;
    if (ec.category() == std::system_category()) code = static_cast<DWORD>(ec.value());
    if (ec.category() == std::generic_category()) code = windowsCounterpart(ec.value());
    if (code != 0)
        if (std::string text = systemText(code); !text.empty()) return text;
    return fromAnsi(ec.message());
}

} // namespace vantrel
