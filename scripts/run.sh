#!/usr/bin/env bash
# Sets up, builds and starts Vantrel: the program only, no tests. Bot folders appear beside the
# executable, in build/.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVANTREL_TESTS=OFF -DVANTREL_BENCH=OFF -DVANTREL_FUZZ=OFF >/dev/null
cmake --build build --target vantrel
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}${QT_QPA_PLATFORM:-}" ]; then
  cat >&2 <<'TEXT'
Built build/vantrel, but there is no display to show it on (DISPLAY and WAYLAND_DISPLAY are empty).
To try it without a desktop, start it in a virtual X server:
  apt-get install xvfb xauth          (as root, or with sudo)
  xvfb-run -a scripts/run.sh
scripts/test.sh does the same and clicks through the windows there.
TEXT
  exit 1
fi
exec ./build/vantrel "$@"
