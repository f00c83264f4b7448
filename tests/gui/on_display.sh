#!/usr/bin/env bash
# Runs a window test on a real display: the X server in DISPLAY when one answers there (the one
# scripts/windows.sh runs every Wine test in), else a virtual X server of its own.
# Exits 77 (reported by CTest as skipped) when neither is there.
# Usage: on_display.sh program [arguments...]
set -euo pipefail
if [ -n "${DISPLAY:-}" ] && command -v xdpyinfo >/dev/null && xdpyinfo >/dev/null 2>&1; then
  exec "$@"
fi
if ! command -v xvfb-run >/dev/null || ! command -v xauth >/dev/null; then
  echo "SKIP: no X server and no xvfb-run (scripts/setup.sh test installs it)"
  exit 77
fi
exec xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" "$@"
