#pragma once
// Create's writing of one bot folder as a transaction: <root>/<name>/botfiles/<name>.jkb and
// scripts/<name>.bot are both replaced, or both stay as they were. The folder is locked against other
// Creates; a stopped earlier run is mended first, from the record it left of the files it kept.

#include "file_system.h"
#include "message.h"

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace vantrel {

// Writes the two files' bytes into the bot folder below `outputRoot`, waiting up to `lockWait` for
// another Create of the same bot. The message of a failure, which says what was put back and what is
// left; nullopt when both files are written.
std::optional<Message> updateBotFolder(FileSystem& files, std::string_view botName,
                                       const std::filesystem::path& outputRoot,
                                       std::chrono::milliseconds lockWait, std::string_view personality,
                                       std::string_view roster);

// A path as a message shows it: UTF-8, with the system's own separators.
std::string shownPath(const std::filesystem::path& p);

} // namespace vantrel
