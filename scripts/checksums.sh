#!/usr/bin/env bash
# dist/SHA256SUMS: the checksum of every release file in dist/, for `sha256sum -c SHA256SUMS`.
set -euo pipefail
cd "$(dirname "$0")/../dist"
find . -maxdepth 1 -type f ! -name SHA256SUMS ! -name '*.tmp' -printf '%f\n' | LC_ALL=C sort |
  xargs -r sha256sum >SHA256SUMS.tmp
mv SHA256SUMS.tmp SHA256SUMS
