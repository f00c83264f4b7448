#!/usr/bin/env bash
# Builds and runs the benchmarks. Extra arguments go to Google Benchmark
# (--benchmark_filter=Startup runs one group). The benchmarks in memory run offscreen in a Release
# tree (build-bench/). Start-up and the click on "Create bot!" run the release's own build: the
# release is built first (scripts/package.sh: the archive in dist/, and the first time its static Qt),
# in its tree build-package/ with the probes beside it, and they run on the xcb platform, the only one
# the release has, in a virtual X server started for the run. Create on real file systems
# (vantrel_disk_bench) runs last, on mounted ext4 and exFAT images (as root).
set -euo pipefail
# Read whole before it runs: an edit of this file during a run of several minutes cannot derail it.
{
cd "$(dirname "$0")/.."
bash scripts/setup.sh bench bench-run
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DVANTREL_TESTS=OFF -DVANTREL_BENCH=ON >/dev/null
cmake --build build-bench --target vantrel_bench vantrel_disk_bench
bash scripts/package.sh -DVANTREL_BENCH=ON >/dev/null
cmake --build build-package --target vantrel_startup_probe vantrel_create_click_probe
export VANTREL_RELEASE_PROBES=$PWD/build-package/bench
# Qt wants a private runtime folder: the caller's own as it is, else one for this run only.
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
  XDG_RUNTIME_DIR=$(mktemp -d) # mktemp makes it 0700
  export XDG_RUNTIME_DIR
  trap 'rm -rf "$XDG_RUNTIME_DIR"' EXIT
fi
# Without a D-Bus session, libdbus in the system's Qt would fork a helper.
export DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent
xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" ./build-bench/bench/vantrel_bench "$@"
# Create on mounted ext4 and exFAT images (as root; each skipped, saying why, without).
./build-bench/bench/vantrel_disk_bench "$@"
exit
}
