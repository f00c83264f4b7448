#pragma once
// The "Create bot!" command: checks the bot in a fixed order, then writes
// <root>/<name>/botfiles/<name>.jkb and <root>/<name>/scripts/<name>.bot.

#include "bot_definition.h"
#include "file_system.h"
#include "message.h"

#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>

namespace vantrel {

// Where the command reads the bot from. The name comes first and alone: only when it passes does
// the command ask for the rest, which is the moment the Other options window loads, unseen if
// need be (its load may show a message of its own; the command goes on).
class BotSource {
public:
    virtual ~BotSource() = default;
    virtual std::string botName() = 0;
    // The whole definition; the command may change its force levels (see writePersonalityFile).
    virtual BotDefinition& definition() = 0;
    // After "Enter all values!": the box that check found empty, to be given the keyboard focus.
    virtual void showEmptyValue(const ValueBox& /*box*/) {}
};

enum class CreateResult { Refused, Failed, Created };

// What one Create composes before it writes: the bot in the files' code page and the two files'
// bytes. A caller that creates again and again keeps one, so a large bot does not cost fresh memory
// (and its page faults) every time.
struct CreateBuffers {
    BotDefinition written;
    std::string personality;
    std::string roster;
};

struct CreateContext {
    MessageSink& messages;
    FileSystem& files;
    std::filesystem::path outputRoot;
    std::string contactAddress;
    // How long a second Create of the same bot waits for the first before it gives up.
    std::chrono::milliseconds lockWait{2000};
    CreateBuffers* buffers = nullptr; // none: the run uses its own
};

CreateResult CreateBot(BotSource& source, const CreateContext& context);

// True when the path names an existing folder, file or link (see FileSystem::exists). A failure to
// look sets `ec`; the form without it throws std::filesystem::filesystem_error.
bool FolderExists(FileSystem& files, const std::filesystem::path& path, std::error_code& ec);
bool FolderExists(FileSystem& files, const std::filesystem::path& path);

// The message that ends a successful run.
std::string finalMessage(std::string_view botName);

} // namespace vantrel
