#pragma once
// Shared setup of the Create command tests: a temporary output root, a recording sink and a
// logging file system, and the message a successful run shows.

#include "create_command.h"
#include "faulty_file_system.h"
#include "recording_messages.h"
#include "test_bot_source.h"
#include "test_bots.h"
#include "test_files.h"

#include <gtest/gtest.h>

namespace vantrel::test {

inline std::string okMessage(const std::string& name) {
    return "OK!\r\nZip folders 'botfiles' and 'scripts' in ne archive, rename in " + name +
           ".pk3\r\nand copy your " + name + ".pk3 in 'GameData\\base' folder...\r\nThats all ! :)";
}

// What a successful run shows, and nothing else.
inline std::vector<Message> onlyOk(const std::string& name) {
    return {{okMessage(name), Icon::Information, "Vantrel"}};
}

class CreateFixture : public ::testing::Test {
protected:
    CreateResult create(BotDefinition d, FileSystem& fs) {
        TestBotSource source(std::move(d));
        return CreateBot(source, {messages, fs, root.path(), std::string(kContact)});
    }
    CreateResult create(BotDefinition d) { return create(std::move(d), files); }

    std::string read(const std::string& relative) const { return readBytes(root.path() / relative); }
    fs::path at(const std::string& relative) const { return root.path() / relative; }

    TempFolder root;
    RecordingMessages messages;
    FaultyFileSystem files; // no fault: the real file system, logged
};

} // namespace vantrel::test
