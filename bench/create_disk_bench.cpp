// Create on real file systems (ext4, and exFAT through FUSE as USB sticks have it), a first Create and
// a Create again, each beside its floor: the same two files and the same kept pair, written with the
// fewest steps that keep Create's promises, in the same run on the same mounted image. Mounting needs
// root (and /dev/fuse for exFAT); without, each is skipped saying why. Run: scripts/bench.sh
// (vantrel_disk_bench), e.g. --benchmark_filter=CreateOn --benchmark_repetitions=9
// --benchmark_enable_random_interleaving=true.

#include "create_command.h"
#include "vantrel_settings.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;
using namespace vantrel;

namespace {

struct Silent final : MessageSink {
    void show(const Message&) override {}
};

// Kyle with the defaults the Other options load gives him.
struct Kyle final : BotSource {
    BotDefinition d = BotDefinition::defaults("Kyle");
    std::string botName() override { return d.botName; }
    BotDefinition& definition() override { return d; }
};

struct Disk {
    const char* name;
    const char* make; // makes the image "$img" and mounts it on "$dir"
    bool hardLinks;
};

const Disk kExt4{"ext4", "mkfs.ext4 -q -F -m 0 \"$img\" 32M && mount -o loop \"$img\" \"$dir\"", true};
const Disk kExfat{"exfat",
                  "truncate -s 32M \"$img\" && mkfs.exfat \"$img\" && dev=$(losetup -f --show \"$img\") && "
                  "mount.exfat-fuse \"$dev\" \"$dir\"",
                  false};

int shell(const std::string& script, const fs::path& img, const fs::path& dir) {
    const std::string line =
        "img='" + img.string() + "' dir='" + dir.string() + "'; { " + script + "; } >/dev/null 2>&1";
    const int status = std::system(line.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// One image of the file system, mounted while the benchmark runs.
class Mounted {
public:
    explicit Mounted(const Disk& disk) {
        scratch_ = fs::temp_directory_path() / ("vantrel-bench-" + std::string(disk.name));
        fs::remove_all(scratch_);
        fs::create_directories(scratch_ / "mnt");
        if (::geteuid() != 0) {
            why_ = "mounting an image needs root";
        } else if (!disk.hardLinks && ::access("/dev/fuse", R_OK | W_OK) != 0) {
            why_ = "no /dev/fuse";
        } else if (shell(disk.make, img(), dir()) != 0) {
            why_ = std::string("could not make and mount the ") + disk.name + " image";
        } else {
            mounted_ = true;
        }
    }
    ~Mounted() {
        if (mounted_)
            shell("umount \"$dir\"; losetup -j \"$img\" | cut -d: -f1 | xargs -r losetup -d", img(), dir());
        std::error_code ec;
        fs::remove_all(scratch_, ec);
    }
    Mounted(const Mounted&) = delete;
    Mounted& operator=(const Mounted&) = delete;

    // Why it is not mounted; empty when it is.
    const std::string& why() const { return why_; }
    fs::path dir() const { return scratch_ / "mnt"; }

private:
    fs::path img() const { return scratch_ / "disk.img"; }
    fs::path scratch_;
    bool mounted_ = false;
    std::string why_;
};

// The files a Create of Kyle writes.
struct Pair {
    std::string jkb, bot;
};

Pair kylesPair() {
    const fs::path t = fs::temp_directory_path() / "vantrel-bench-pair";
    fs::remove_all(t);
    fs::create_directories(t);
    Silent silent;
    RealFileSystem files;
    Kyle source;
    CreateBot(source, {silent, files, t, std::string(settings::kContactAddress)});
    const auto read = [](const fs::path& p) {
        std::string bytes(fs::file_size(p), '\0');
        const int fd = ::open(p.c_str(), O_RDONLY | O_CLOEXEC);
        benchmark::DoNotOptimize(::read(fd, bytes.data(), bytes.size()));
        ::close(fd);
        return bytes;
    };
    Pair pair{read(t / "Kyle/botfiles/Kyle.jkb"), read(t / "Kyle/scripts/Kyle.bot")};
    fs::remove_all(t);
    return pair;
}

void syncFolder(const fs::path& f) {
    const int fd = ::open(f.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ::fsync(fd);
    ::close(fd);
}

void writeSynced(const fs::path& path, const std::string& bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    benchmark::DoNotOptimize(::write(fd, bytes.data(), bytes.size()));
    ::fsync(fd);
    ::close(fd);
}

// The floor: the same pair, a kept earlier pair on a Create again, and the syncs no fewer steps can do
// without: each new file's bytes, the kept personality file and a record (an empty file) before the
// first rename, each rename's folder, and for a new bot its folder in the root.
void floorRun(const fs::path& root, const Pair& pair, bool again, bool hardLinks) {
    const fs::path folder = root / "Kyle", botfiles = folder / "botfiles", scripts = folder / "scripts";
    if (!again) {
        fs::create_directory(folder);
        fs::create_directory(botfiles);
        fs::create_directory(scripts);
    }
    writeSynced(botfiles / "Kyle.new", pair.jkb);
    writeSynced(scripts / "Kyle.new", pair.bot);
    if (again) {
        for (const auto& [f, name] : {std::pair{botfiles, "Kyle.jkb"}, std::pair{scripts, "Kyle.bot"}}) {
            if (hardLinks) {
                ::link((f / name).c_str(), (f / "Kyle.kept").c_str());
            } else {
                writeSynced(f / "Kyle.copy", name == std::string("Kyle.jkb") ? pair.jkb : pair.bot);
                ::rename((f / "Kyle.copy").c_str(), (f / "Kyle.kept").c_str());
            }
        }
        syncFolder(botfiles);
    }
    ::close(::open((folder / "record").c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
    syncFolder(folder);
    ::rename((botfiles / "Kyle.new").c_str(), (botfiles / "Kyle.jkb").c_str());
    syncFolder(botfiles);
    ::rename((scripts / "Kyle.new").c_str(), (scripts / "Kyle.bot").c_str());
    syncFolder(scripts);
    if (!again) syncFolder(root);
    ::unlink((folder / "record").c_str());
    if (again) {
        ::unlink((botfiles / "Kyle.kept").c_str());
        ::unlink((scripts / "Kyle.kept").c_str());
    }
}

// One benchmark: Create (or its floor) on `disk`, a first Create (the bot folder gone before each,
// untimed) or a Create again over the earlier pair.
void createOnDisk(benchmark::State& state, const Disk& disk, bool again, bool floor) {
    Mounted mounted(disk);
    if (!mounted.why().empty()) {
        state.SkipWithError(mounted.why().c_str());
        return;
    }
    const fs::path root = mounted.dir() / "out";
    fs::create_directory(root);
    const Pair pair = kylesPair();
    Silent silent;
    RealFileSystem files;
    Kyle source;
    CreateBuffers buffers;
    CreateContext context{silent, files, root, std::string(settings::kContactAddress)};
    context.buffers = &buffers;
    const auto once = [&](bool over) {
        if (floor) {
            floorRun(root, pair, over, disk.hardLinks);
            return fs::exists(root / "Kyle/scripts/Kyle.bot");
        }
        return CreateBot(source, context) == CreateResult::Created;
    };
    // The earlier pair a Create again replaces.
    if (again && !once(false)) state.SkipWithError("Create failed");
    for (auto _ : state) {
        if (!again) {
            state.PauseTiming();
            fs::remove_all(root / "Kyle");
            ::sync();
            state.ResumeTiming();
        }
        if (!once(again)) {
            state.SkipWithError("Create failed");
            break;
        }
    }
    state.SetLabel(disk.name);
}

void BM_CreateOnExt4First(benchmark::State& s) {
    createOnDisk(s, kExt4, false, false);
}
void BM_CreateOnExt4FirstFloor(benchmark::State& s) {
    createOnDisk(s, kExt4, false, true);
}
void BM_CreateOnExt4Again(benchmark::State& s) {
    createOnDisk(s, kExt4, true, false);
}
void BM_CreateOnExt4AgainFloor(benchmark::State& s) {
    createOnDisk(s, kExt4, true, true);
}
void BM_CreateOnExfatFirst(benchmark::State& s) {
    createOnDisk(s, kExfat, false, false);
}
void BM_CreateOnExfatFirstFloor(benchmark::State& s) {
    createOnDisk(s, kExfat, false, true);
}
void BM_CreateOnExfatAgain(benchmark::State& s) {
    createOnDisk(s, kExfat, true, false);
}
void BM_CreateOnExfatAgainFloor(benchmark::State& s) {
    createOnDisk(s, kExfat, true, true);
}

BENCHMARK(BM_CreateOnExt4First)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CreateOnExt4FirstFloor)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CreateOnExt4Again)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CreateOnExt4AgainFloor)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CreateOnExfatFirst)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CreateOnExfatFirstFloor)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CreateOnExfatAgain)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CreateOnExfatAgainFloor)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
