#!/usr/bin/env bash
# The lint CI runs, each failing on a finding: clang-tidy (.clang-tidy: bugs, needless copies, the
# static analyser, no function above cognitive complexity 25) over the product code, read
# from the compile database of a build already made (scripts/test.sh makes build/), and shellcheck
# over every shell script. An exception is marked where it is, NOLINT(check) or
# "shellcheck disable=SCxxxx", with its reason.
# Usage: scripts/lint.sh [build-dir]
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh lint
build=${1:-build}
if [ ! -f "$build/compile_commands.json" ]; then
  echo "$build/compile_commands.json is missing: build first (scripts/test.sh $build)" >&2
  exit 1
fi
echo "== clang-tidy"
# The windows half of disk/ needs the Windows headers; the cross build compiles it with -Werror.
run-clang-tidy-14 -clang-tidy-binary clang-tidy-14 -p "$build" -j "$(nproc)" -quiet \
  "^$PWD/(model|game|disk|output|ui|app|resources)/[^/]*\.cpp\$"
echo "== shellcheck"
git ls-files -z "*.sh" .ci/run | xargs -0 shellcheck -x
