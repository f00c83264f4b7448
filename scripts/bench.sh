#!/usr/bin/env bash
# Builds and runs the benchmarks (offscreen). Extra arguments go to Google Benchmark, for both
# programs: the windows and writers (vantrel_bench) and Create on real file systems (vantrel_disk_bench).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh bench
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DVANTREL_TESTS=OFF -DVANTREL_BENCH=ON >/dev/null
cmake --build build-bench --target vantrel_bench vantrel_disk_bench
# Qt wants a private runtime folder: the caller's own as it is, else one for this run only.
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
  XDG_RUNTIME_DIR=$(mktemp -d) # mktemp makes it 0700
  export XDG_RUNTIME_DIR
  trap 'rm -rf "$XDG_RUNTIME_DIR"' EXIT
fi
./build-bench/bench/vantrel_bench "$@"
# Create on mounted ext4 and exFAT images (as root; each skipped, saying why, without).
./build-bench/bench/vantrel_disk_bench "$@"
