// Create on real file systems, with and without hard links, local and through FUSE, killed before
// every file-system call it makes: then a second Create killed the same way, then one that fails on
// a full disk, then one that goes through. After every step each final file is whole (the earlier
// one or the new one of a run that wrote it completely, never empty, partial or anyone else's) and
// the pair is one bot's, or the new personality file beside the earlier roster entry. The user's own
// files and links to outside files sit at every name the command owns, and the user's files at the
// names a player may choose beside them stay as they are. And a read-only drive is said to be one.
//
// Mounting needs root (and /dev/fuse for exFAT and FAT); where that is missing the test says so and
// skips. CI runs it as root.

#include "create_test_support.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace vantrel::test {
namespace {

struct Disk {
    const char* name;
    const char* mkfs;  // makes the file system in the image "$img"; empty for tmpfs
    const char* mount; // mounts it on "$dir"
    bool hardLinks;
    const char* readOnly; // mounts it again, read-only
};

const Disk kDisks[] = {
    {"tmpfs", "", "mount -t tmpfs -o size=6m tmpfs \"$dir\"", true, "mount -o remount,ro \"$dir\""},
    {"ext4", "mkfs.ext4 -q -F -m 0 -O ^has_journal \"$img\" 8M", "mount -o loop \"$img\" \"$dir\"", true,
     "mount -o remount,ro \"$dir\""},
    {"exfat", "truncate -s 8M \"$img\" && mkfs.exfat \"$img\"",
     // As root it mounts a block device only: a loop device over the image.
     "dev=$(losetup -f --show \"$img\") && mount.exfat-fuse \"$dev\" \"$dir\"", false,
     "umount \"$dir\" && mount.exfat-fuse -o ro \"$(losetup -j \"$img\" | cut -d: -f1)\" \"$dir\""},
    {"fat", "mkfs.fat -C \"$img\" 8192", "fusefat -o rw+ \"$img\" \"$dir\"", false,
     "umount \"$dir\" && fusefat -o ro \"$img\" \"$dir\""},
};

void PrintTo(const Disk& d, std::ostream* os) {
    *os << d.name;
}

int shell(const std::string& script, const fs::path& img, const fs::path& dir) {
    const std::string line =
        "img='" + img.string() + "' dir='" + dir.string() + "'; " + script + " >/dev/null 2>&1";
    const int status = std::system(line.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool onPath(const char* tool) {
    return std::system(("command -v " + std::string(tool) + " >/dev/null 2>&1").c_str()) == 0;
}

// Which run wrote a final file: 0 the earlier bot, 1 the first run, 2 the second; -1 for anything
// else (missing, partial, empty, a link, someone else's).
using Bots = std::vector<std::pair<std::string, std::string>>; // jkb and bot bytes, by run

int whose(const fs::path& p, const Bots& bots, bool jkb) {
    if (fs::symlink_status(p).type() != fs::file_type::regular) return -1;
    const std::string bytes = readBytes(p);
    for (std::size_t i = 0; i < bots.size(); ++i)
        if (bytes == (jkb ? bots[i].first : bots[i].second)) return static_cast<int>(i);
    return -1;
}

class RealDisk : public ::testing::TestWithParam<Disk> {
protected:
    void SetUp() override {
        const Disk& disk = GetParam();
        if (::geteuid() != 0) GTEST_SKIP() << "mounting the " << disk.name << " test file system needs root";
        if (!disk.hardLinks && ::access("/dev/fuse", R_OK | W_OK) != 0)
            GTEST_SKIP() << "no /dev/fuse for the " << disk.name << " image";
        const char* tool = std::string(disk.name) == "exfat"  ? "mount.exfat-fuse"
                           : std::string(disk.name) == "fat"  ? "fusefat"
                           : std::string(disk.name) == "ext4" ? "mkfs.ext4"
                                                              : "mount";
        if (!onPath(tool)) GTEST_SKIP() << tool << " is not installed (scripts/setup.sh disks)";
        img_ = scratch_.path() / "disk.img";
        dir_ = scratch_.path() / "mnt";
        fs::create_directory(dir_);
        if (*disk.mkfs && shell(disk.mkfs, img_, dir_) != 0)
            GTEST_SKIP() << "could not make the " << disk.name << " image";
        if (shell(disk.mount, img_, dir_) != 0)
            GTEST_SKIP() << "could not mount the " << disk.name << " image";
        mounted_ = true;
        root_ = dir_ / "out";
        fs::create_directory(root_);
        // Some FUSE FAT drivers (Debian 13's fusefat) refuse to rename over a file; Create then fails
        // and says so, which the sweep cannot tell from a fault.
        writeBytes(root_ / "a", "a");
        writeBytes(root_ / "b", "b");
        std::error_code ec;
        fs::rename(root_ / "a", root_ / "b", ec);
        renamesOver_ = !ec;
        fs::remove(root_ / "a", ec);
        fs::remove(root_ / "b", ec);
    }
    void TearDown() override {
        if (mounted_)
            shell("umount \"$dir\" || fusermount -u \"$dir\"; losetup -j \"$img\" | cut -d: -f1 | xargs -r "
                  "losetup -d",
                  img_, dir_);
    }

    fs::path at(const std::string& relative) const { return root_ / relative; }

    CreateResult create(const BotDefinition& d, FileSystem& files) {
        RecordingMessages shown;
        TestBotSource source(d);
        const auto r = CreateBot(source, {shown, files, root_, std::string(kContact)});
        last_ = shown.shown;
        return r;
    }

    // A run in a child process that dies before its `call`th file-system call; one that `fails` meets
    // a failing folder sync after its renames first, and dies while it puts the earlier pair back.
    int killedAt(const BotDefinition& d, int call, bool fails = false) {
        const pid_t pid = ::fork();
        if (pid == 0) {
            FaultyFileSystem dies =
                fails ? FaultyFileSystem(Step::SyncFolder, 4, std::errc::io_error) : FaultyFileSystem();
            if (!GetParam().hardLinks) dies.withoutLinks();
            dies.crashBefore(call);
            create(d, dies);
            ::_exit(0);
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    TempFolder scratch_;
    TempFolder outside_; // where the planted links lead, on another file system
    fs::path img_, dir_, root_;
    bool mounted_ = false;
    bool renamesOver_ = true;
    std::vector<Message> last_;
};

const char* const kOwnNames[] = {
    "Kyle/botfiles/Kyle.vantrel-new", "Kyle/botfiles/Kyle.vantrel-old",  "Kyle/botfiles/Kyle.vantrel-copy",
    "Kyle/scripts/Kyle.vantrel-new",  "Kyle/scripts/Kyle.vantrel-old",   "Kyle/scripts/Kyle.vantrel-copy",
    "Kyle/.vantrel-record",           "Kyle/.vantrel-record.vantrel-new"};

// Names a player may give files of their own beside the bot's (on exFAT and FAT the case variants
// are the same files): never deleted, changed or put back.
const char* const kUsersNames[] = {
    "Kyle/botfiles/Kyle.txt", "Kyle/botfiles/Kyle.old", "Kyle/botfiles/Kyle.tmp", "Kyle/botfiles/kyle.old",
    "Kyle/botfiles/KYLE.TXT", "Kyle/scripts/Kyle.txt",  "Kyle/scripts/Kyle.old",  "Kyle/scripts/Kyle.tmp",
    "Kyle/scripts/kyle.old",  "Kyle/.vantrel-kept",     "Kyle/.vantrel-kept.txt"};

TEST_P(RealDisk, EveryKillLeavesWholeFilesAndAPair) {
    const Disk& disk = GetParam();
    if (!renamesOver_) GTEST_SKIP() << "this " << disk.name << " driver cannot rename over a file";
    BotDefinition third = kyleRoad();
    third.general[0] = "123";
    third.other.saberColourNumber = "2"; // the roster entry differs too
    const std::vector<BotDefinition> runs = {kyleDefaults(), kyleRoad(), third};
    Bots bots;
    {
        TempFolder t;
        RealFileSystem real;
        for (const auto& d : runs) {
            RecordingMessages m;
            TestBotSource s(d);
            ASSERT_EQ(CreateBot(s, {m, real, t.path(), std::string(kContact)}), CreateResult::Created);
            bots.emplace_back(readBytes(t.path() / "Kyle/botfiles/Kyle.jkb"),
                              readBytes(t.path() / "Kyle/scripts/Kyle.bot"));
        }
    }
    const fs::path target = outside_.path() / "target";
    writeBytes(target, "not Vantrel's");
    bool links = true;
    {
        std::error_code ec;
        fs::create_symlink(target, root_ / "probe", ec);
        links = !ec;
        fs::remove(root_ / "probe", ec);
    }

    // The calls of an uninterrupted run over an earlier bot.
    FaultyFileSystem counting;
    if (!disk.hardLinks) counting.withoutLinks();
    {
        RealFileSystem real;
        ASSERT_EQ(create(runs[0], real), CreateResult::Created);
        ASSERT_EQ(create(runs[1], counting), CreateResult::Created);
    }
    const int calls = static_cast<int>(counting.calls.size());

    int states = 0, failures = 0;
    const auto check = [&](const std::string& when, bool settled) {
        ++states;
        std::string wrong;
        const int jkb = whose(at("Kyle/botfiles/Kyle.jkb"), bots, true);
        const int bot = whose(at("Kyle/scripts/Kyle.bot"), bots, false);
        if (jkb < 0) wrong += " the personality file is not whole;";
        if (bot < 0) wrong += " the roster entry is not whole;";
        // One bot's pair, or a newer personality file beside the roster entry of the run before.
        if (!(jkb == bot || (!settled && jkb > bot)))
            wrong += " jkb of run " + std::to_string(jkb) + ", bot of run " + std::to_string(bot) + ";";
        if (readBytes(target) != "not Vantrel's" ||
            listTree(outside_.path()) != std::set<std::string>{"target"})
            wrong += " a file outside changed;";
        for (const char* users : kUsersNames)
            if (fs::symlink_status(at(users)).type() != fs::file_type::regular)
                wrong += std::string(" ") + users + " is gone;";
            else if (const std::string bytes = readBytes(at(users)); bytes != "user's")
                wrong += std::string(" ") + users + " holds \"" + bytes.substr(0, 20) + "\";";
        if (settled) {
            for (const auto& e : fs::directory_iterator(at("Kyle")))
                if (utf8(e.path().filename()).starts_with(".vantrel-record."))
                    wrong += " the record " + utf8(e.path().filename()) + " is left;";
            for (const char* own : kOwnNames)
                if (fs::exists(fs::symlink_status(at(own)))) wrong += std::string(" ") + own + " is left;";
        }
        EXPECT_EQ(wrong, "") << when;
        if (!wrong.empty()) ++failures;
    };

    // The user's files at the command's names add calls: the last kills let the first run end.
    // VANTREL_FULL_SWEEP=1 kills the second run at every call after each kill of the first (minutes).
    const bool full = std::getenv("VANTREL_FULL_SWEEP") != nullptr;
    const int points = calls + 12;
    for (int step = 0; step < (full ? points * points : points); ++step) {
        const int k = full ? 1 + step / points : 1 + step;
        // The second run dies at another point each time, so that the kills cover its calls too.
        const int k2 = full ? 1 + step % points : 1 + (k * 7) % points;
        SCOPED_TRACE("first run killed before call " + std::to_string(k) + " of " + std::to_string(calls));
        fs::remove_all(at("Kyle"));
        {
            RealFileSystem real;
            ASSERT_EQ(create(runs[0], real), CreateResult::Created);
        }
        // The user's own files, or links to a file outside, at the command's names; and the user's
        // files beside them.
        // A case variant that is already there is the same file (writing it again through the other
        // name corrupts fusefat's FAT).
        for (const char* users : kUsersNames)
            if (!fs::exists(at(users))) writeBytes(at(users), "user's");
        const int plant = k % 3;
        for (const char* own : kOwnNames) {
            if (plant == 1) writeBytes(at(own), "user's own");
            if (plant == 2 && links) fs::create_symlink(target, at(own));
        }

        const int first = killedAt(runs[1], k);
        ASSERT_TRUE(first == kCrashed || (first == 0 && k > calls - 12)) << first;
        check("after the first run", false);
        // Every other second run fails late and dies while it undoes.
        const int second = killedAt(runs[2], k2, (k + k2) % 2 == 1);
        ASSERT_TRUE(second == kCrashed || second == 0) << second;
        check("after the second run, killed before call " + std::to_string(k2), false);

        // A full disk: the next run fails, and says so.
        const fs::path filler = dir_ / "filler";
        {
            const int fd = ::open(filler.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
            ASSERT_GE(fd, 0);
            std::string chunk(1 << 16, 'f');
            for (std::size_t size = chunk.size(); size > 0; size /= 4)
                while (::write(fd, chunk.data(), size) == static_cast<ssize_t>(size)) {
                }
            ::fsync(fd);
            ::close(fd);
        }
        {
            // What the run deletes first (a stopped run's files) may make room again: its first write
            // then meets the full disk as the seam says it.
            FaultyFileSystem full(Step::Write, 1, std::errc::no_space_on_device);
            if (!disk.hardLinks) full.withoutLinks();
            EXPECT_EQ(create(runs[0], full), CreateResult::Failed);
            EXPECT_EQ(last_.size(), 1u);
        }
        check("after a run that failed on a full disk", true);
        fs::remove(filler);

        {
            RealFileSystem real;
            EXPECT_EQ(create(runs[1], real), CreateResult::Created);
            EXPECT_EQ(last_, onlyOk("Kyle"));
        }
        check("after a run that went through", true);
        EXPECT_EQ(whose(at("Kyle/botfiles/Kyle.jkb"), bots, true), 1);
    }
    std::cout << "[ crash sweep ] " << disk.name << ": " << calls << " calls in a run, "
              << (full ? points * points : points) << " pairs of kills, " << states << " states checked, "
              << failures << " failures" << std::endl;
    RecordProperty("states", states);
    RecordProperty("failures", failures);
}

// A read-only drive with the earlier bot on it: the message says so, never that another Create runs.
TEST_P(RealDisk, AReadOnlyDriveSaysSo) {
    {
        RealFileSystem real;
        ASSERT_EQ(create(kyleDefaults(), real), CreateResult::Created);
    }
    ASSERT_EQ(shell(GetParam().readOnly, img_, dir_), 0);
    const Snapshot before = snapshot(root_);
    RealFileSystem real;
    EXPECT_EQ(create(kyleRoad(), real), CreateResult::Failed);
    ASSERT_EQ(last_.size(), 1u);
    EXPECT_EQ(last_[0].text,
              "Could not write the file " + shownPath(at("Kyle/botfiles/Kyle.jkb")) + ": " +
                  systemText(std::errc::read_only_file_system) +
                  ".\r\nMove the program's folder to one you can write to and create the bot again.");
    EXPECT_EQ(snapshot(root_), before);
}

INSTANTIATE_TEST_SUITE_P(Disks, RealDisk, ::testing::ValuesIn(kDisks),
                         [](const ::testing::TestParamInfo<Disk>& i) { return std::string(i.param.name); });

} // namespace
} // namespace vantrel::test
