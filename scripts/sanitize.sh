#!/usr/bin/env bash
# Builds the whole project, benchmarks included, with AddressSanitizer and UndefinedBehaviorSanitizer
# and runs every test under them; the first report ends that test with a failure.
# Usage: scripts/sanitize.sh [build-dir] [extra cmake args...]
#   scripts/sanitize.sh build-asan -DVANTREL_UI=OFF
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh test bench disks
build="build-asan"
if [ $# -gt 0 ] && [ "${1#-}" = "$1" ]; then
  build=$1
  shift
fi
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVANTREL_SANITIZE=ON -DVANTREL_BENCH=ON "$@" >/dev/null
cmake --build "$build"

# The window tests get their own runtime folder from CTest.
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=halt_on_error=1:abort_on_error=1:detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
ctest --test-dir "$build" --output-on-failure --no-tests=error -j "$(nproc)"
