#!/usr/bin/env bash
# Sets up, builds and starts Vantrel. Bot folders appear beside the executable, in build/.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build
exec ./build/vantrel "$@"
