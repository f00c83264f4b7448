#!/usr/bin/env bash
# Cross-builds the Windows release on Debian 12 (as root, or with sudo): installs mingw-w64 and
# Wine when missing, builds GoogleTest and a static Qt for Windows (Qt from Debian's own source of
# the host Qt, cached outside the clone), then build-windows/vantrel.exe and
# dist/vantrel-<version>-windows-x86_64.zip.
# Usage: scripts/windows.sh [qt|program|test]   (default: program and zip; test: also the tests
#        under Wine). JOBS=<n> limits the parallel jobs (default: all cores).
set -euo pipefail
# Read whole before it runs: an edit of this file during the long Qt build cannot derail it.
{
cd "$(dirname "$0")/.."
repo=$PWD
stage=${1:-program}
jobs=${JOBS:-$(nproc)}
cache=${XDG_CACHE_HOME:-$HOME/.cache}/vantrel
toolchain=$repo/cmake/mingw-w64-x86_64.cmake
build=$repo/build-windows

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive

# Another apt may hold the lock (an unattended upgrade, a parallel build): wait for it.
apt_get() {
  local tries=0
  until $sudo apt-get -o DPkg::Lock::Timeout=600 "$@"; do
    tries=$((tries + 1))
    [ $tries -lt 60 ] || return 1
    echo "apt-get $1 failed (lock held?); retrying in 10 s" >&2
    sleep 10
  done
}

install_packages() {
  local missing=() p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  apt_get update -qq
  apt_get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

# Debian's source entries: the same mirrors and suites as the binary ones.
enable_sources() {
  [ -n "$(apt-cache showsrc qt6-base 2>/dev/null)" ] && return 0
  local list=/etc/apt/sources.list.d/vantrel-deb-src.sources
  if [ -f /etc/apt/sources.list.d/debian.sources ]; then
    sed -n '/^Types:/s/.*/Types: deb-src/;p' /etc/apt/sources.list.d/debian.sources | $sudo tee $list >/dev/null
  else
    grep -h '^deb .*debian' /etc/apt/sources.list | sed 's/^deb /deb-src /' |
      $sudo tee /etc/apt/sources.list.d/vantrel-deb-src.list >/dev/null
  fi
  apt_get update -qq
}

bash scripts/setup.sh
install_packages g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix mingw-w64-tools \
  wine64 wine fonts-wine dpkg-dev zip unzip locales

compiler_id="$(x86_64-w64-mingw32-g++-posix --version | head -n 1) \
runtime $(dpkg-query -W -f='${Version}' mingw-w64-x86-64-dev)"

# Qt 6, the version of the host Qt (its moc, rcc and uic build for us), static, with only what
# the program and its tests use.
qt_version=$(dpkg-query -W -f='${source:Version}' qt6-base-dev)
qt_options=(
  -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF
  -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF
  -DFEATURE_gui=ON -DFEATURE_widgets=ON -DFEATURE_testlib=ON
  -DINPUT_opengl=no -DFEATURE_opengl=OFF -DFEATURE_vulkan=OFF -DFEATURE_dbus=OFF
  -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_printsupport=OFF -DFEATURE_concurrent=OFF
  -DFEATURE_xml=OFF -DFEATURE_zstd=OFF -DFEATURE_icu=OFF -DFEATURE_glib=OFF
  -DFEATURE_pkg_config=OFF -DFEATURE_androiddeployqt=OFF
  # FreeType only for the offscreen platform the window tests run on.
  -DFEATURE_system_freetype=OFF -DFEATURE_system_zlib=OFF -DFEATURE_system_png=OFF -DFEATURE_system_jpeg=OFF
  -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_pcre2=OFF -DFEATURE_system_doubleconversion=OFF
  # Debian's source lacks the Windows tablet header; DirectWrite 3 fails to link in 6.4.2.
  -DFEATURE_tabletevent=OFF -DFEATURE_directwrite3=OFF -DFEATURE_direct2d=OFF
)
toolchain_id=$(sha256sum <"$toolchain")
qt_key=$(printf '%s\n' "$qt_version" "${qt_options[*]}" "$compiler_id" "$toolchain_id" | sha256sum | cut -c1-12)
qt_prefix=$cache/qt-${qt_version%%+*}-windows-$qt_key
host_qt=(-DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake)

build_qt() {
  [ -f "$qt_prefix/.complete" ] && return 0
  enable_sources
  local work
  mkdir -p "$cache"
  work=$(mktemp -d -p "$cache" qt-build.XXXXXX)
  trap 'rm -rf "$work"' EXIT
  echo "Building Qt $qt_version for Windows into $qt_prefix ($jobs jobs)"
  (cd "$work" && apt-get source -qq "qt6-base=$qt_version" >/dev/null 2>&1 ||
    apt-get source -qq qt6-base >/dev/null)
  local src
  src=$(find "$work" -maxdepth 1 -type d -name 'qt6-base-*' | head -n 1)
  rm -rf "$qt_prefix"
  cmake -S "$src" -B "$work/build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_INSTALL_PREFIX="$qt_prefix" "${host_qt[@]}" "${qt_options[@]}" >"$work/configure.log" ||
    { tail -n 40 "$work/configure.log"; return 1; }
  cmake --build "$work/build" --parallel "$jobs"
  cmake --install "$work/build" >/dev/null
  touch "$qt_prefix/.complete"
  rm -rf "$work"
  trap - EXIT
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

# The program and its tests: everything linked statically, so vantrel.exe needs no DLL beyond
# Windows' own; stripped. -O2 as on Linux (GCC 12 warns falsely about string appends at -O3).
cmake -S . -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" \
  -DCMAKE_PREFIX_PATH="$qt_prefix;$gtest_prefix" "${host_qt[@]}" \
  -DCMAKE_EXE_LINKER_FLAGS="-static -s" -DVANTREL_BENCH=OFF \
  -DCMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE=PRE_TEST >/dev/null
cmake --build "$build" --parallel "$jobs" --target vantrel
exit
}
