#!/usr/bin/env bash
# Installs the Debian packages a script needs, only when some are missing.
# Usage: scripts/setup.sh [set...]   sets: run (always), test, bench, bench-run, fuzz, screenshots, package,
#   archive, format, lint, debootstrap, trixie, windows, disks, static-qt, atspi
# Without root and without sudo that works, it prints the one apt-get line to run (or to hand to an
# administrator) and fails. Another package manager holding the apt lock is waited for.
set -euo pipefail

declare -A sets=(
  # Compiler, CMake, Ninja, Qt 6 Widgets (qt6-base-dev also holds Qt Test), the fonts the windows use.
  [run]="g++ cmake ninja-build qt6-base-dev fonts-liberation2 fonts-urw-base35"
  # GoogleTest; a virtual X server with the tools the real-window test clicks and looks with.
  # musl for the Linux release's launcher, which its test builds a stand-in with.
  [test]="libgtest-dev xvfb xauth xdotool x11-utils imagemagick musl-tools"
  [bench]="libbenchmark-dev"
  # What scripts/bench.sh runs its start-up and click benchmarks with: callgrind, a virtual X server.
  [bench-run]="valgrind xvfb xauth"
  [fuzz]="clang libclang-rt-14-dev"
  # The formatter the code is kept in, for the CI's check.
  [format]="clang-format-14 git"
  # The lint CI runs (scripts/lint.sh).
  [lint]="clang-tidy-14 shellcheck git"
  [screenshots]="xvfb xauth"
  # The commit time for reproducible builds, the archive, the desktop entry and metainfo checks, musl
  # for the launcher.
  [package]="git desktop-file-utils appstream musl-tools"
  # The static Qt of the Linux release: Qt's source, the headers of the system libraries it links
  # (and AT-SPI's, for the accessibility bridge's constants).
  [static-qt]="dpkg-dev pkg-config libatspi2.0-dev libfontconfig-dev libfreetype-dev libx11-dev libx11-xcb-dev libxext-dev libxfixes-dev libxi-dev libxrender-dev libxcb1-dev libxcb-cursor-dev libxcb-glx0-dev libxcb-keysyms1-dev libxcb-image0-dev libxcb-shm0-dev libxcb-icccm4-dev libxcb-sync-dev libxcb-xfixes0-dev libxcb-shape0-dev libxcb-randr0-dev libxcb-render-util0-dev libxcb-util-dev libxcb-xinerama0-dev libxcb-xkb-dev libxkbcommon-dev libxkbcommon-x11-dev"
  # Starting the unpacked program under X, clicking it and typing with a dead key.
  [archive]="xvfb xauth xdotool x11-utils x11-xkb-utils"
  # The screen reader's road through the release (tests/package/atspi_test.sh): a D-Bus session,
  # the AT-SPI bus and registry, and Python's AT-SPI client.
  [atspi]="dbus-daemon dbus-bin at-spi2-core python3-pyatspi xvfb xauth"
  # The Windows cross build (scripts/windows.sh): mingw-w64, Qt's and GoogleTest's sources, Wine with
  # its fonts, the zip, and the French locale its error-text test uses.
  # Clean Debian systems for the stages that test another Qt or a system without one.
  [debootstrap]="debootstrap"
  # The Debian 13 stage (scripts/trixie_test.sh): a clean system, and the clone's list of files.
  [trixie]="debootstrap git"
  [windows]="g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix mingw-w64-tools dpkg-dev googletest git wine64 wine fonts-wine x11-xkb-utils zip unzip locales"
  # exFAT and FAT images mounted through FUSE (this kernel may lack both) for the crash tests on file
  # systems without hard links; mkfs for them and for ext4.
  [disks]="exfat-fuse exfatprogs fusefat dosfstools e2fsprogs"
)

wanted=()
for set in run "$@"; do
  [ -n "${sets[$set]+x}" ] || { echo "setup.sh: unknown set '$set'" >&2; exit 2; }
  read -ra list <<<"${sets[$set]}"
  wanted+=("${list[@]}")
done

missing=()
for p in $(printf '%s\n' "${wanted[@]}" | sort -u); do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

line="apt-get install --no-install-recommends ${missing[*]}"
sudo=()
if [ "$(id -u)" -ne 0 ]; then
  # sudo that works without a question, or, at a terminal, after the user's password.
  if command -v sudo >/dev/null && { sudo -n true 2>/dev/null || { [ -t 0 ] && sudo -v; }; }; then
    sudo=(sudo)
  else
    echo "These Debian packages are missing; install them as root (or ask an administrator to):" >&2
    echo "  $line" >&2
    exit 1
  fi
fi

# apt takes a lock; when another apt or an update service holds it, wait for it instead of failing.
apt_get() {
  local out status waited=0
  while :; do
    status=0
    out=$("${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=300 "$@" 2>&1) ||
      status=$?
    [ "$status" -eq 0 ] && return 0
    if grep -qE 'Could not get lock|Unable to acquire the dpkg frontend lock|Unable to lock' <<<"$out" &&
      [ "$waited" -lt 900 ]; then
      [ "$waited" -eq 0 ] && echo "Another package manager holds the apt lock; waiting for it..."
      sleep 5
      waited=$((waited + 5))
      continue
    fi
    echo "$out" >&2
    echo "setup.sh: apt-get $1 failed; the packages needed: $line" >&2
    return "$status"
  done
}

echo "Installing: ${missing[*]} (waiting first if another package manager holds the apt lock)"
apt_get update -qq
apt_get install -y -qq --no-install-recommends "${missing[@]}"
