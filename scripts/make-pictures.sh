#!/usr/bin/env bash
# Redraws the banner and the window icon in resources/ with the generator in tools/make_pictures.
# The pictures are committed; run this only after changing the generator.
# Usage: scripts/make-pictures.sh [--check]   --check: draw them elsewhere and fail unless each one is
# byte for byte the committed picture (CI does this, so the generator cannot rot).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S tools/make_pictures -B build-pictures -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build-pictures
runtime=$(mktemp -d)
out=resources
if [ "${1:-}" = --check ]; then
  out=$(mktemp -d)
fi
trap 'rm -rf "$runtime"; [ "$out" = resources ] || rm -rf "$out"' EXIT
QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$runtime" ./build-pictures/make_pictures "$out"
[ "$out" = resources ] && exit 0
status=0
for drawn in "$out"/*; do
  if ! cmp -s "$drawn" "resources/${drawn##*/}"; then
    echo "FAIL: resources/${drawn##*/} is not what tools/make_pictures draws (run scripts/make-pictures.sh)" >&2
    status=1
  fi
done
[ "$status" -eq 0 ] && echo "PASS: tools/make_pictures draws the committed pictures"
exit "$status"
