#!/usr/bin/env bash
# Redraws the banner and the window icon in resources/ with the generator in tools/make_pictures.
# The pictures are committed; run this only after changing the generator.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S tools/make_pictures -B build-pictures -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build-pictures
runtime=$(mktemp -d)
trap 'rm -rf "$runtime"' EXIT
QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$runtime" ./build-pictures/make_pictures resources
