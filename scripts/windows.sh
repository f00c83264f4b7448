#!/usr/bin/env bash
# Cross-builds the Windows release on Debian 12 (as root, or with sudo): installs mingw-w64 and
# Wine when missing, builds GoogleTest and a static Qt for Windows (Qt from Debian's own source of
# the host Qt's version, cached outside the clone), then build-windows/vantrel.exe and
# dist/vantrel-<version>-windows-x86_64.zip, with the program's source beside it
# (dist/vantrel-<version>-source.tar.gz, scripts/source.sh).
# Usage: scripts/windows.sh [qt|zip|test] [extra cmake args...]
#   qt: the cached Qt only; zip (default): the program and the zip; test: also every test under Wine.
#   The cmake args go to the program's build, e.g. -DVANTREL_HOMEPAGE_URL=https://...
# JOBS=<n> limits the parallel jobs (default: all cores).
set -euo pipefail
# Read whole before it runs: an edit of this file during the long Qt build cannot derail it.
{
cd "$(dirname "$0")/.."
repo=$PWD
stage=${1:-zip}
jobs=${JOBS:-$(nproc)}
cache=${XDG_CACHE_HOME:-$HOME/.cache}/vantrel
toolchain=$repo/cmake/mingw-w64-x86_64.cmake
build=$repo/build-windows

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"

if [ "$stage" = test ]; then bash scripts/setup.sh windows test; else bash scripts/setup.sh windows; fi

compiler_id="$(x86_64-w64-mingw32-g++-posix --version | head -n 1) \
runtime $(dpkg-query -W -f='${Version}' mingw-w64-x86-64-dev)"

# Qt 6, the version of the host Qt (its moc, rcc and uic build for us), static, with only what
# the program and its tests use.
source scripts/static_qt.sh
qt_options=(
  "${qt_base_options[@]}" -DFEATURE_testlib=ON "${qt_unused_options[@]}" "${qt_lite_options[@]}"
  -DFEATURE_dbus=OFF -DFEATURE_pkg_config=OFF -DFEATURE_androiddeployqt=OFF
  # FreeType only for the offscreen platform the window tests run on.
  -DFEATURE_system_freetype=OFF "${qt_bundled_options[@]}"
  # Debian's source lacks the Windows tablet header; DirectWrite 3 fails to link in 6.4.2.
  -DFEATURE_tabletevent=OFF -DFEATURE_directwrite3=OFF -DFEATURE_direct2d=OFF
  # Smaller: no MIME database (unused), no Vista style (the windows draw in Fusion), -Os. UI
  # Automation (accessibility, on by default) stays.
  -DFEATURE_mimetype_database=OFF -DFEATURE_style_windowsvista=OFF -DFEATURE_optimize_size=ON
  -DFEATURE_accessibility=ON
)
toolchain_id=$(sha256sum <"$toolchain")
qt_key=$(printf '%s\n' "$qt_version" "${qt_options[*]}" "$compiler_id" "$toolchain_id" | sha256sum | cut -c1-12)
qt_prefix=$cache/qt-${qt_version%%+*}-windows-$qt_key
build_qt() {
  build_static_qt "$qt_prefix" Windows "$jobs" -DCMAKE_TOOLCHAIN_FILE="$toolchain" "${host_qt[@]}" "${qt_options[@]}"
}

# GoogleTest from Debian's source of the host's version, for the tests under Wine.
gtest_version=$(dpkg-query -W -f='${Version}' googletest)
gtest_key=$(printf '%s\n' "$gtest_version" "$compiler_id" "$toolchain_id" | sha256sum | cut -c1-12)
gtest_prefix=$cache/googletest-${gtest_version%%-*}-windows-$gtest_key

build_gtest() {
  [ -f "$gtest_prefix/.complete" ] && return 0
  local work
  mkdir -p "$cache"
  work=$(mktemp -d -p "$cache" googletest-build.XXXXXX)
  rm -rf "$gtest_prefix"
  cmake -S /usr/src/googletest -B "$work" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$gtest_prefix" -DBUILD_GMOCK=OFF >/dev/null
  cmake --build "$work" --parallel "$jobs" >/dev/null
  cmake --install "$work" >/dev/null
  touch "$gtest_prefix/.complete"
  rm -rf "$work"
}

build_qt
[ "$stage" = qt ] && exit 0
build_gtest

# The program and its tests (CMakePresets.json "windows"): everything linked statically, so
# vantrel.exe needs no DLL beyond Windows' own; stripped, without a link time stamp; -O2 as on Linux
# (GCC 12 warns falsely about string appends at -O3). The preset finds the prefixes through links.
SOURCE_DATE_EPOCH=$(git log -1 --format=%ct 2>/dev/null || date +%s)
export SOURCE_DATE_EPOCH QT_RCC_SOURCE_DATE_OVERRIDE=$SOURCE_DATE_EPOCH
mkdir -p "$build/prefixes"
ln -sfn "$qt_prefix" "$build/prefixes/qt"
ln -sfn "$gtest_prefix" "$build/prefixes/googletest"
cmake --preset windows -DVANTREL_TESTS="$([ "$stage" = test ] && echo ON || echo OFF)" "${@:2}" >/dev/null
cmake --build "$build" --parallel "$jobs"

# The zip players download: one folder with the program, README.txt, LICENSE, NOTICES.txt and
# licences/ (with Windows line ends), every date the last commit's, a fixed order, so the same
# commit gives the same bytes; then dist/SHA256SUMS.
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:[A-Z]*=//p' "$build/CMakeCache.txt")
homepage=$(sed -n 's/^VANTREL_RELEASE_HOMEPAGE:INTERNAL=//p' "$build/CMakeCache.txt")
name=vantrel-$version
zip=$repo/dist/$name-windows-x86_64.zip
files=$(mktemp -d)
trap 'rm -rf "$files"' EXIT
mkdir "$files/$name"
cp "$build/vantrel.exe" "$files/$name/"
for text in README.txt LICENSE; do sed 's/\r*$/\r/' "$text" >"$files/$name/$text"; done
source=$(bash scripts/source.sh)
bash scripts/notices.sh windows "$files/$name" "$(qt_licences)" "$homepage" "$source"
find "$files/$name" -type d -exec chmod 755 {} +
find "$files/$name" -type f -exec chmod 644 {} +
chmod 755 "$files/$name/vantrel.exe"
find "$files/$name" -exec env TZ=UTC touch -d "@$SOURCE_DATE_EPOCH" {} +
mkdir -p dist
rm -f "$zip"
(cd "$files" && find "$name" | LC_ALL=C sort | TZ=UTC zip -X -9 -q "$zip" -@)
bash scripts/checksums.sh
# The sizes, measured here, that the docs leave to this line.
echo "$zip: $(stat -c %s "$zip") bytes (vantrel.exe $(stat -c %s "$build/vantrel.exe") bytes); dist/$source: $(stat -c %s "dist/$source") bytes"
[ "$stage" = test ] || exit 0
bash tests/package/notices_test.sh "$zip"
bash tests/package/notices_conditions_test.sh "$zip"

# The tests under Wine, in a Wine prefix of their own in the build folder.
export WINEPREFIX=$build/wine WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
if [ ! -f "$WINEPREFIX/.ready" ]; then
  wineboot -i >/dev/null 2>&1 || true
  wineserver -w
  touch "$WINEPREFIX/.ready"
fi
# The error-text test reads Windows' texts in French.
locale -a 2>/dev/null | grep -qx 'fr_FR.utf8' || $sudo localedef -i fr_FR -f UTF-8 fr_FR.UTF-8
# All tests in one virtual X server: Wine's desktop, started by the first test program, is then one
# the real-window test shows its windows on. One Wine server for all test processes, with Wine's own
# services started first (holding no pipe of CTest's open), keeps each start short.
# shellcheck disable=SC2016 # the script runs in the X server's shell, which expands it
xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" bash -c '
  setxkbmap fr # "é" on a key of its own, for the real-window test to type
  wineserver -p >/dev/null 2>&1
  wine cmd /c exit >/dev/null 2>&1
  status=0
  ctest --test-dir "$1" --output-on-failure --no-tests=error -j "$2" || status=$?
  wineserver -k >/dev/null 2>&1 || true
  exit $status' tests "$build" "$jobs"
exit
}
