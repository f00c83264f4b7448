#!/usr/bin/env bash
# Builds the Linux release, dist/vantrel-<version>-linux-x86_64.tar.gz: one folder vantrel-<version>/
# with the program (vantrel.bin and the launcher vantrel that starts it), README.txt, LICENSE,
# NOTICES.txt with licences/, install-menu-entry.sh and share/ (desktop entry, metainfo, icons), as
# `cmake --install` lays it out; beside it the program's source, dist/vantrel-<version>-source.tar.gz
# (scripts/source.sh); then dist/SHA256SUMS. The
# program brings its own Qt: Qt from Debian's qt6-base source of the host Qt's version, static,
# with the xcb platform and only what the program uses (cached outside the clone), and GCC's C++
# runtime linked in, so it needs only the C library (glibc 2.35 or later), the X11 client
# libraries, fontconfig and FreeType of the system (packaging/linux/system-libraries.txt).
# Two runs on the same commit, from any two clones, give the same bytes: every date is the last
# commit's, the archive's order, owners and modes are fixed.
# Usage: scripts/package.sh [qt] [extra cmake args...]   qt: the cached Qt only; else prints the
#   archive's path last. JOBS=<n> limits the parallel jobs of the Qt build (default: all cores).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh package static-qt
build="build-package"
cache=${XDG_CACHE_HOME:-$HOME/.cache}/vantrel
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"

source scripts/static_qt.sh
qt_options=(
  "${qt_base_options[@]}" -DFEATURE_testlib=OFF "${qt_unused_options[@]}" "${qt_lite_options[@]}"
  -DFEATURE_androiddeployqt=OFF
  # The xcb platform with the system's X11 libraries, fontconfig and FreeType.
  -DFEATURE_xcb=ON -DFEATURE_xkbcommon=ON -DFEATURE_fontconfig=ON -DFEATURE_system_freetype=ON
  "${qt_bundled_options[@]}" -DFEATURE_system_xcb_xinput=OFF
  -DFEATURE_libinput=OFF -DFEATURE_evdev=OFF -DFEATURE_mtdev=OFF -DFEATURE_tslib=OFF -DFEATURE_eglfs=OFF
  -DFEATURE_linuxfb=OFF -DFEATURE_vnc=OFF -DFEATURE_libudev=OFF
  # Screen readers: the AT-SPI bridge, with D-Bus loaded when the program runs (Qt's own headers,
  # libdbus-1 opened if the system has it), so nothing more is needed to start.
  -DFEATURE_dbus=ON -DFEATURE_dbus_linked=OFF -DFEATURE_accessibility=ON
  -DFEATURE_accessibility_atspi_bridge=ON
  # No MIME database inside (unused; its gzip header holds the time Qt was built).
  -DFEATURE_mimetype_database=OFF
  # moc, rcc and uic of the host Qt, which is the same version.
  -DQT_FORCE_FIND_TOOLS=ON
)
compiler_id="$(g++ --version | head -n 1) glibc $(dpkg-query -W -f='${Version}' libc6-dev)"
qt_key=$(printf '%s\n' "$qt_version" "${qt_options[*]}" "$compiler_id" "$qt_recipe" | sha256sum | cut -c1-12)
qt_prefix=$cache/qt-${qt_version%%+*}-linux-xcb-$qt_key
build_static_qt "$qt_prefix" "Linux (xcb)" "${JOBS:-$(nproc)}" "${host_qt[@]}" "${qt_options[@]}"
if [ "${1:-}" = qt ]; then exit 0; fi
licences=$(qt_licences)

SOURCE_DATE_EPOCH=$(git log -1 --format=%ct)
# rcc stamps each embedded file with its modification time unless told otherwise.
export SOURCE_DATE_EPOCH QT_RCC_SOURCE_DATE_OVERRIDE=$SOURCE_DATE_EPOCH LC_ALL=C TZ=UTC

# How the program links: GCC's C++ runtime inside; no position-independent executable (its
# relocations would make it larger and its start slower); the xcb helper libraries the xcb platform
# uses from Debian's static archives (libxcb-image's own use of libxcb-util last), so the system
# needs only what every X11 desktop has: libX11, libX11-xcb, libxcb, libxkbcommon(-x11),
# fontconfig and FreeType.
libdir=/usr/lib/$(gcc -print-multiarch)
static_link=(-DCMAKE_EXE_LINKER_FLAGS="-static-libstdc++ -static-libgcc -no-pie"
  -DCMAKE_CXX_STANDARD_LIBRARIES="$libdir/libxcb-util.a")
for lib in ICCCM:icccm IMAGE:image KEYSYMS:keysyms RANDR:randr RENDER:render RENDERUTIL:render-util \
  SHAPE:shape SHM:shm SYNC:sync XFIXES:xfixes XKB:xkb; do
  static_link+=("-DXCB_${lib%%:*}_LIBRARY=$libdir/libxcb-${lib#*:}.a")
done

# A fresh tree: rcc's output from an earlier commit would keep that commit's time, as its
# commands do not depend on the variable. -O2 as Debian builds its packages (gcc 12 at -O3 also
# warns falsely inside std::string); GCC's C++ runtime inside the program, so the system's need not
# be new enough.
rm -rf "$build"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DVANTREL_TESTS=OFF -DVANTREL_BENCH=OFF -DVANTREL_FUZZ=OFF -DVANTREL_SANITIZE=OFF \
  -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" -DCMAKE_PREFIX_PATH="$qt_prefix" "${host_qt[@]}" \
  "${static_link[@]}" "$@" >/dev/null
# The program and the launcher that starts it (packaging/linux/launcher.c).
cmake --build "$build" --target vantrel vantrel_launcher
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:[A-Z]*=//p' "$build/CMakeCache.txt")
homepage=$(sed -n 's/^VANTREL_RELEASE_HOMEPAGE:INTERNAL=//p' "$build/CMakeCache.txt")
id=$(sed -n 's/^VANTREL_RELEASE_APP_ID:INTERNAL=//p' "$build/CMakeCache.txt")
name=vantrel-$version

stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
cmake --install "$build" --prefix "$stage/$name" --strip >/dev/null
source=$(bash scripts/source.sh)
bash scripts/notices.sh linux "$stage/$name" "$licences" "$homepage" "$source"

desktop-file-validate "$stage/$name/share/applications/$id.desktop"
appstreamcli validate --no-net --pedantic "$stage/$name/share/metainfo/$id.metainfo.xml" >"$stage/appstream.log" ||
  { cat "$stage/appstream.log" >&2; exit 1; }

mkdir -p dist
archive=dist/$name-linux-x86_64.tar.gz
tar --sort=name --format=gnu --owner=0 --group=0 --numeric-owner --mtime="@$SOURCE_DATE_EPOCH" \
  --mode='u=rwX,go=rX' -C "$stage" -cf - "$name" | gzip -9 -n >"$archive.tmp"
mv "$archive.tmp" "$archive"
bash scripts/checksums.sh
# The sizes, measured here, that the docs leave to this line.
echo "$archive: $(stat -c %s "$archive") bytes ($(du -sb --apparent-size "$stage/$name" | cut -f1) unpacked;" \
  "the program $(stat -c %s "$stage/$name/vantrel.bin"), its launcher $(stat -c %s "$stage/$name/vantrel") bytes)," \
  "sha256 $(sha256sum "$archive" | cut -d' ' -f1); dist/$source: $(stat -c %s "dist/$source") bytes"
echo "$archive"
