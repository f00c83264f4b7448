#!/usr/bin/env bash
# Builds the Linux release, dist/vantrel-<version>-linux-x86_64.tar.gz: one folder vantrel-<version>/
# with the program, README.txt, LICENSE, install-menu-entry.sh and share/ (desktop entry, metainfo,
# icons), as `cmake --install` lays it out. Two runs on the same commit, from any two clones, give
# the same bytes: every date is the last commit's, the archive's order, owners and modes are fixed.
# Usage: scripts/package.sh [extra cmake args...]   prints the archive's path last
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh package
build=build-package
id=org.example.vantrel

SOURCE_DATE_EPOCH=$(git log -1 --format=%ct)
# rcc stamps each embedded file with its modification time unless told otherwise.
export SOURCE_DATE_EPOCH QT_RCC_SOURCE_DATE_OVERRIDE=$SOURCE_DATE_EPOCH LC_ALL=C TZ=UTC

# -O2 as Debian builds its packages (gcc 12 at -O3 also warns falsely inside std::string).
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DVANTREL_TESTS=OFF -DVANTREL_BENCH=OFF -DVANTREL_FUZZ=OFF -DVANTREL_SANITIZE=OFF \
  -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" "$@" >/dev/null
cmake --build "$build" --target vantrel
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:[A-Z]*=//p' "$build/CMakeCache.txt")
name=vantrel-$version

stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
cmake --install "$build" --prefix "$stage/$name" --strip >/dev/null

desktop-file-validate "$stage/$name/share/applications/$id.desktop"
appstreamcli validate --no-net --pedantic "$stage/$name/share/metainfo/$id.metainfo.xml" >"$stage/appstream.log" ||
  { cat "$stage/appstream.log" >&2; exit 1; }

mkdir -p dist
archive=dist/$name-linux-x86_64.tar.gz
tar --sort=name --format=gnu --owner=0 --group=0 --numeric-owner --mtime="@$SOURCE_DATE_EPOCH" \
  --mode='u=rwX,go=rX' -C "$stage" -cf - "$name" | gzip -9 -n >"$archive.tmp"
mv "$archive.tmp" "$archive"
echo "$(stat -c %s "$archive") bytes, sha256 $(sha256sum "$archive" | cut -d' ' -f1)"
echo "$archive"
