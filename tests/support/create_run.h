#pragma once
// One run of the real Create command with what it showed, and where a snapshot's paths lie: what the
// hostile tests and the Create fuzzer share.

#include "create_command.h"
#include "faulty_file_system.h"
#include "recording_messages.h"
#include "test_bot_source.h"
#include "test_files.h"

#include <filesystem>
#include <string_view>
#include <utility>
#include <vector>

namespace vantrel::test {

namespace fs = std::filesystem;

struct Outcome {
    CreateResult result;
    std::vector<Message> messages;
};

inline Outcome createBot(const BotDefinition& d, const fs::path& root, FileSystem& files) {
    RecordingMessages messages;
    TestBotSource source(d);
    const CreateResult result = CreateBot(source, {messages, files, root, "someone@example.org"});
    return {result, std::move(messages.shown)};
}

// True when a relative path of a snapshot names `folder` or lies below it.
inline bool isWithin(std::string_view rel, std::string_view folder) {
    return rel == folder || (rel.size() > folder.size() && rel.substr(0, folder.size()) == folder &&
                             rel[folder.size()] == '/');
}

} // namespace vantrel::test
