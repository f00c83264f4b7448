// Start-up and the click on "Create bot!", each in fresh processes beside its floors, the programs
// taking turns round by round, so that a slow moment of the machine falls on all of them alike.
// Run in an X server with the xcb platform, the only one the release has (scripts/bench.sh starts
// Xvfb). The release's probes, built with its static Qt, are taken from VANTREL_RELEASE_PROBES
// (scripts/bench.sh builds them in build-package/bench); without it, the probes beside this program.
// The plain Qt window (an empty one of the same size) and a second floor ("shared_floor") are always
// those beside this program, linked with the system's shared Qt.

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

fs::path ownFolder() {
    return fs::read_symlink("/proc/self/exe").parent_path();
}
fs::path releaseProbe(const char* name) {
    const char* folder = std::getenv("VANTREL_RELEASE_PROBES");
    return (folder && *folder ? fs::path(folder) : ownFolder()) / name;
}

struct Program {
    const char* label;
    fs::path path;
    std::vector<std::string> args;
};

extern "C" char** environ;

// Runs the program on the xcb platform with `args` and the write end of a pipe as its last
// argument; `started` is set just before the fork. The figures it wrote, or none if it failed.
std::vector<std::int64_t> run(const Program& p, std::int64_t& started, std::size_t figures,
                              const std::vector<std::string>& prefix = {}) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return {};
    std::vector<std::string> argv = prefix;
    argv.push_back(p.path.string());
    argv.insert(argv.end(), p.args.begin(), p.args.end());
    argv.push_back(std::to_string(fds[1]));
    std::vector<std::string> env = {"QT_QPA_PLATFORM=xcb"};
    for (char** e = environ; *e; ++e)
        if (std::string_view(*e).rfind("QT_QPA_PLATFORM=", 0) != 0) env.emplace_back(*e);
    // Everything the child needs is made before the fork: it only execs.
    const auto pointers = [](std::vector<std::string>& strings) {
        std::vector<char*> raw;
        for (auto& s : strings)
            raw.push_back(s.data());
        raw.push_back(nullptr);
        return raw;
    };
    std::vector<char*> rawArgv = pointers(argv), rawEnv = pointers(env);
    std::vector<std::int64_t> out(figures);
    std::thread reader([&] {
        auto* bytes = reinterpret_cast<char*>(out.data());
        std::size_t got = 0;
        const std::size_t want = figures * sizeof(std::int64_t);
        while (got < want) {
            const ssize_t n = ::read(fds[0], bytes + got, want - got);
            if (n <= 0) break;
            got += static_cast<std::size_t>(n);
        }
        if (got != want) out.clear();
    });
    started = std::chrono::duration_cast<std::chrono::nanoseconds>(
                  std::chrono::steady_clock::now().time_since_epoch())
                  .count();
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::fcntl(fds[1], F_SETFD, 0);
        ::execvpe(rawArgv[0], rawArgv.data(), rawEnv.data());
        ::_exit(127);
    }
    ::close(fds[1]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    reader.join();
    ::close(fds[0]);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) out.clear();
    return out;
}

double medianMs(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2] / 1e6;
}

bool haveDisplay(benchmark::State& state) {
    if (std::getenv("DISPLAY")) return true;
    state.SkipWithError("needs an X server (scripts/bench.sh starts Xvfb)");
    return false;
}

std::string widgetsFile() {
    return (fs::temp_directory_path() / "vantrel-bench-widgets.bin").string();
}
std::vector<Program> startUps() {
    const fs::path probe = releaseProbe("vantrel_startup_probe");
    return {{"release", probe, {"main"}},
            {"floor", probe, {"floor", widgetsFile()}},
            {"plain", ownFolder() / "vantrel_plain_window", {}},
            {"shared_floor", ownFolder() / "vantrel_startup_probe", {"floor", widgetsFile()}}};
}
bool describe(benchmark::State& state) {
    std::int64_t ignored = 0;
    Program d{"describe", releaseProbe("vantrel_startup_probe"), {"describe", widgetsFile()}};
    // The probe's describe takes no descriptor: it ignores the extra argument and writes nothing.
    run(d, ignored, 0);
    if (fs::exists(widgetsFile())) return true;
    state.SkipWithError("the probe could not describe the window");
    return false;
}

// Wall time from the fork to the end of the first paint, `range(0)` rounds; medians in ms.
void BM_StartupInterleaved(benchmark::State& state) {
    if (!haveDisplay(state) || !describe(state)) return;
    const std::vector<Program> programs = startUps();
    std::vector<std::vector<double>> ns(programs.size());
    for (auto _ : state) {
        for (int round = 0; round < state.range(0); ++round)
            for (std::size_t k = 0; k < programs.size(); ++k) {
                const std::size_t i = (k + static_cast<std::size_t>(round)) % programs.size();
                std::int64_t started = 0;
                const auto painted = run(programs[i], started, 1);
                if (painted.empty()) return state.SkipWithError(programs[i].label);
                ns[i].push_back(static_cast<double>(painted[0] - started));
            }
    }
    for (std::size_t i = 0; i < programs.size(); ++i)
        state.counters[std::string(programs[i].label) + "_ms"] = medianMs(ns[i]);
    state.counters["vs_floor"] = medianMs(ns[0]) / medianMs(ns[1]);
    state.counters["vs_plain"] = medianMs(ns[0]) / medianMs(ns[2]);
    state.counters["vs_shared_floor"] = medianMs(ns[0]) / medianMs(ns[3]);
    fs::remove(widgetsFile());
}
BENCHMARK(BM_StartupInterleaved)->Arg(21)->Iterations(1)->Unit(benchmark::kSecond);

// Instructions to the end of the first paint, counted by callgrind (they repeat within 0.3 %).
double instructions(const Program& p) {
    const fs::path out = fs::temp_directory_path() / "vantrel-bench.callgrind";
    std::int64_t started = 0;
    run(p, started, 1, {"valgrind", "--tool=callgrind", "--callgrind-out-file=" + out.string(), "-q"});
    std::ifstream in(out);
    std::string line;
    double total = 0;
    while (std::getline(in, line))
        if (line.rfind("summary: ", 0) == 0 || line.rfind("totals: ", 0) == 0)
            total = std::stod(line.substr(line.find(' ') + 1));
    fs::remove(out);
    return total;
}
void BM_StartupInstructions(benchmark::State& state) {
    if (!haveDisplay(state) || !describe(state)) return;
    const std::vector<Program> programs = startUps();
    std::vector<double> count(programs.size());
    for (auto _ : state)
        for (std::size_t i = 0; i < programs.size(); ++i)
            if ((count[i] = instructions(programs[i])) <= 0) return state.SkipWithError(programs[i].label);
    for (std::size_t i = 0; i < programs.size(); ++i)
        state.counters[std::string(programs[i].label) + "_M"] = count[i] / 1e6;
    state.counters["vs_floor"] = count[0] / count[1];
    state.counters["vs_plain"] = count[0] / count[2];
    state.counters["vs_shared_floor"] = count[0] / count[3];
    fs::remove(widgetsFile());
}
BENCHMARK(BM_StartupInstructions)->Iterations(1)->Unit(benchmark::kSecond);

// The click on "Create bot!" to the painted box, first and second Create of a fresh process, the
// bot folder on tmpfs (/dev/shm) so that the disk's syncs, measured elsewhere, add nothing; the
// folder is removed before each run, so the first Create makes it. `range(0)` rounds.
void BM_CreateClickInterleaved(benchmark::State& state) {
    if (!haveDisplay(state)) return;
    const fs::path root = fs::exists("/dev/shm") ? fs::path("/dev/shm/vantrel-bench-click")
                                                 : fs::temp_directory_path() / "vantrel-bench-click";
    const fs::path probe = releaseProbe("vantrel_create_click_probe");
    const std::vector<Program> programs = {{"release", probe, {"main", root.string()}},
                                           {"floor", probe, {"floor", root.string()}}};
    std::vector<std::vector<double>> first(programs.size()), second(programs.size());
    for (auto _ : state) {
        for (int round = 0; round < state.range(0); ++round)
            for (std::size_t k = 0; k < programs.size(); ++k) {
                const std::size_t i = (k + static_cast<std::size_t>(round)) % programs.size();
                fs::remove_all(root);
                fs::create_directories(root);
                std::int64_t started = 0;
                const auto took = run(programs[i], started, 2);
                if (took.empty()) return state.SkipWithError(programs[i].label);
                first[i].push_back(static_cast<double>(took[0]));
                second[i].push_back(static_cast<double>(took[1]));
            }
    }
    fs::remove_all(root);
    for (std::size_t i = 0; i < programs.size(); ++i) {
        state.counters[std::string(programs[i].label) + "_first_ms"] = medianMs(first[i]);
        state.counters[std::string(programs[i].label) + "_again_ms"] = medianMs(second[i]);
    }
    state.counters["first_vs_floor"] = medianMs(first[0]) / medianMs(first[1]);
    state.counters["again_vs_floor"] = medianMs(second[0]) / medianMs(second[1]);
}
BENCHMARK(BM_CreateClickInterleaved)->Arg(21)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace
