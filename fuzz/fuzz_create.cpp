// Random bot names and values through the real Create command into a fresh temporary folder, with an
// earlier bot of the same name on the disk and perhaps one failing step. Whatever happens, nothing
// outside the bot's own folder changes, and the run ends with either exactly the two final files or a
// message, each final file whole (the earlier one, or the new one once its rename went through).

#include "fuzz_input.h"

#include "hostile_support.h"

#include "create_command.h"
#include "personality_file.h"
#include "roster_entry.h"
#include "windows1252.h"

#include <algorithm>

using namespace vantrel;
namespace h = vantrel::hostile;
namespace t = vantrel::test;

namespace {

constexpr std::errc kErrors[] = {
    std::errc::no_space_on_device,        std::errc::permission_denied,   std::errc::io_error,
    std::errc::read_only_file_system,     std::errc::filename_too_long,   std::errc::file_exists,
    std::errc::no_such_file_or_directory, std::errc::too_many_files_open,
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Input in(data, size);
    std::string botName = in.text(24);
    // Now and then a name near the file-name limit of 255 bytes.
    if (in.below(4) == 0) botName += std::string(240 + in.below(24), 'n');
    BotDefinition d = BotDefinition::defaults(botName);
    for (auto& v : d.general)
        if (in.below(4) == 0) v = in.text(10);
    for (auto* v : {&d.other.model, &d.other.botPath, &d.other.comment, &d.other.chat[0]})
        if (in.below(4) == 0) *v = in.text(30);
    const bool earlierBot = in.flag();
    const int faultAt = in.flag() ? 1 + in.below(24) : 0; // the call that fails, from 1; 0 for none
    const std::errc error = kErrors[in.below(static_cast<int>(std::size(kErrors)))];

    const t::TempFolder scratch;
    const h::fs::path root = scratch.path() / "root";
    h::fs::create_directory(root);
    t::writeBytes(scratch.path() / "beside.txt", "not ours");
    t::writeBytes(root / "other.txt", "not ours either");

    if (earlierBot) {
        BotDefinition earlier = BotDefinition::defaults(botName);
        earlier.general[0] = "100";
        earlier.other.model = "Jan";
        RealFileSystem real;
        h::createBot(earlier, root, real);
    }
    const t::Snapshot before = t::snapshot(scratch.path());

    t::FaultyFileSystem files =
        faultAt > 0 ? t::FaultyFileSystem(t::Step::Any, faultAt, error) : t::FaultyFileSystem();
    BotDefinition written = d; // the writer may clear levels; the command works on its own copy
    const h::Outcome outcome = h::createBot(d, root, files);
    const t::Snapshot after = t::snapshot(scratch.path());

    FUZZ_CHECK(outcome.messages.size() == 1);
    const Message& m = outcome.messages[0];
    const std::string folder = "root/" + botName;
    const auto finalFile = [&](std::string_view path) {
        return path == folder + "/botfiles/" + botName + ".jkb" ||
               path == folder + "/scripts/" + botName + ".bot";
    };

    if (outcome.result == CreateResult::Refused) {
        FUZZ_CHECK(m.icon != Icon::Information);
        FUZZ_CHECK(after == before);
        return 0;
    }
    // Nothing outside the bot folder appears, changes or goes.
    for (const auto& [path, bytes] : before)
        if (!h::isWithin(path, folder)) FUZZ_CHECK(after.count(path) && after.at(path) == bytes);
    for (const auto& [path, bytes] : after)
        if (!h::isWithin(path, folder)) FUZZ_CHECK(before.count(path));

    const std::string jkb = *toWindows1252(writePersonalityFile(written, "someone@example.org"));
    const std::string bot = *toWindows1252(writeRosterEntry(written));
    if (outcome.result == CreateResult::Created) {
        FUZZ_CHECK(m.icon == Icon::Information && m.text == finalMessage(botName));
        for (const auto& [path, bytes] : after) {
            if (!h::isWithin(path, folder)) continue;
            // A second name of an earlier file that would not go is the next Create's to delete.
            const bool keptFileStays = files.faulted() && path.ends_with(".old");
            FUZZ_CHECK(path == folder || path == folder + "/botfiles" || path == folder + "/scripts" ||
                       finalFile(path) || keptFileStays);
        }
        FUZZ_CHECK(after.count(folder + "/botfiles/" + botName + ".jkb"));
        FUZZ_CHECK(after.at(folder + "/botfiles/" + botName + ".jkb") == jkb);
        FUZZ_CHECK(after.at(folder + "/scripts/" + botName + ".bot") == bot);
        return 0;
    }

    FUZZ_CHECK(outcome.result == CreateResult::Failed);
    FUZZ_CHECK(m.icon == Icon::Critical && m.text.starts_with("Could not ") &&
               m.text.find(": ") != std::string::npos);
    // A failed run puts everything back: the earlier pair, and no file or folder of its own.
    FUZZ_CHECK(after == before);
    return 0;
}
