#!/usr/bin/env bash
# Redraws docs/main-window.png, docs/other-options.png and docs/about.png: the three windows on the
# typical road, drawn in a virtual X server with the fonts a desktop has.
# Usage: scripts/screenshots.sh [build-dir]
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh test screenshots
build=${1:-build}
cmake -S . -B "$build" -G Ninja -DVANTREL_UI=ON -DVANTREL_TESTS=ON >/dev/null
cmake --build "$build" --target vantrel_screenshots
runtime=$(mktemp -d)
trap 'rm -rf "$runtime"' EXIT # mktemp makes it 0700, as Qt wants
mkdir -p docs
QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$runtime" DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent \
  xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" "$build/tests/gui/vantrel_screenshots" docs
