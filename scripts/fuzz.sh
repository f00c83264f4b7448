#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a bounded time (default 60 s each) on a
# scratch copy of its seed corpus, so fuzz/corpus stays small. Exits non-zero on the first crash;
# the input that crashed is kept in build-fuzz/artifacts/.
# Usage: scripts/fuzz.sh [seconds] [extra cmake args...]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
[ $# -gt 0 ] && shift
build="build-fuzz"
bash scripts/setup.sh fuzz

cmake -S . -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVANTREL_FUZZ=ON -DVANTREL_UI=OFF -DVANTREL_TESTS=OFF "$@" >/dev/null
cmake --build "$build" --target fuzz_writers fuzz_create

artifacts="$build/artifacts"
mkdir -p "$artifacts"
scratch=$(mktemp -d)
# The Create fuzzer makes and removes a folder per input (in memory when we can); a crash leaves
# its folder behind, so all of them live in one that goes at the end.
bots=$(mktemp -d -p "$([ -d /dev/shm ] && [ -w /dev/shm ] && echo /dev/shm || echo "${TMPDIR:-/tmp}")")
trap 'rm -rf "$scratch" "$bots"' EXIT
export TMPDIR=$bots

export ASAN_OPTIONS=halt_on_error=1:detect_leaks=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
for target in fuzz_writers fuzz_create; do
  corpus="$scratch/$target"
  cp -r "fuzz/corpus/$target" "$corpus"
  echo "== $target: $seconds s"
  if ! "$build/fuzz/$target" -max_total_time="$seconds" -max_len=4096 -print_final_stats=1 \
      -artifact_prefix="$artifacts/$target-" "$corpus" >"$scratch/$target.log" 2>&1; then
    tail -n 60 "$scratch/$target.log"
    # shellcheck disable=SC2012 # the newest of the fuzzer's own artifact names, which are plain
    echo "$target found a crash: $(ls -t "$artifacts"/"$target"-* 2>/dev/null | head -n 1)" >&2
    exit 1
  fi
  grep -E '^(#[0-9]+[[:space:]]+DONE|stat::number_of_executed_units)' "$scratch/$target.log" || true
done
echo "fuzz: no crash"
