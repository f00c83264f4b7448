#pragma once
// Create's writing of one bot folder as a transaction: <root>/<name>/botfiles/<name>.jkb and
// scripts/<name>.bot are both replaced, or both stay as they were. The folder is locked against other
// Creates; a stopped earlier run is mended first, from the record it left of the files it kept.
//
// Beside the two files Create uses names of its own that no player would choose, and deletes what it
// finds at them: <name> + kWorkingEnding (the new file while it is written), kKeptEnding (the earlier
// file until the new pair is in) and kCopyEnding (a kept copy while it is written), in botfiles and
// scripts; and in the bot folder the record, whose name begins with kRecordPrefix. Any other file is
// never touched.

#include "file_system.h"
#include "message.h"

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace vantrel {

inline constexpr std::string_view kWorkingEnding = ".vantrel-new";
inline constexpr std::string_view kKeptEnding = ".vantrel-old";
inline constexpr std::string_view kCopyEnding = ".vantrel-copy";
inline constexpr std::string_view kLongestOwnEnding = kCopyEnding;
inline constexpr std::string_view kRecordPrefix = ".vantrel-record";

struct BotFolderOutcome {
    // Why the files were not written, saying what was put back and what is left; nullopt when both
    // files are written.
    std::optional<Message> failure;
    // When both are written: lines that name what of the run could not be deleted, and why.
    std::string leftBehind;
};

// Writes the two files' bytes into the bot folder below `outputRoot`, waiting up to `lockWait` for
// another Create of the same bot.
BotFolderOutcome updateBotFolder(FileSystem& files, std::string_view botName,
                                 const std::filesystem::path& outputRoot, std::chrono::milliseconds lockWait,
                                 std::string_view personality, std::string_view roster);

// A path as a message shows it: UTF-8, with the system's own separators.
std::string shownPath(const std::filesystem::path& p);

} // namespace vantrel
