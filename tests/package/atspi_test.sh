#!/usr/bin/env bash
# The Linux release through a screen reader's eyes: the archive unpacked into a fresh folder, the
# program started in a virtual X server with a D-Bus session and the AT-SPI bus (what Orca uses),
# with QT_QPA_PLATFORM=wayland, which it must fall back from; then atspi_road.py lists the main
# window's accessible tree by role and name and makes Kyle through AT-SPI alone, both files equal
# to tests/data/kyle_road.*. Debian's own Python runs it (python3-pyatspi is for that one).
# Then the same inside each clean Debian system named (root only, scripts/debian_root.sh), holding
# the libraries of packaging/linux/system-libraries.txt and the D-Bus and AT-SPI packages alone.
# Usage: tests/package/atspi_test.sh vantrel-<version>-linux-x86_64.tar.gz ["bookworm trixie"...]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
archive=$(realpath "$1")
shift
top=$(basename "$archive" -linux-x86_64.tar.gz)
x_server=(xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp")
# What the buses say when they start services (and, as root, that they cannot raise their file
# limit) is left out; the rest of their and the program's words are shown.
quiet_bus() { grep -vE 'Failed to set fd limit|ctivat(ing|ed) service|SpiRegistry daemon is running' >&2 || true; }

bash "$root/scripts/setup.sh" atspi
work=$(mktemp -d)
# shellcheck disable=SC2154 # $r is the trap's own loop variable
trap 'for r in "$work"/*-root; do [ ! -d "$r" ] || bash "$root/scripts/debian_root.sh" remove "$r"; done; rm -rf "$work"' EXIT
mkdir -p "$work/screen reader" && mkdir -m 700 "$work/runtime"
tar -xzf "$archive" -C "$work/screen reader"
LANG=C.UTF-8 XDG_RUNTIME_DIR=$work/runtime "${x_server[@]}" dbus-run-session -- \
  /usr/bin/python3 "$here/atspi_road.py" "$work/screen reader/$top/vantrel" "$root/tests/data" 2> >(quiet_bus)
echo "PASS: the unpacked program made Kyle through AT-SPI"

libraries=$(awk '!/^#/ && NF && $1 != "libc6" {print $1}' "$root/packaging/linux/system-libraries.txt" | sort -u)
inside=/tmp/atspi
read -ra releases <<<"$*" # one word each, or all in one argument
for release in "${releases[@]}"; do
  system=$work/$release-root
  # shellcheck disable=SC2086
  bash "$root/scripts/debian_root.sh" make "$release" "$system" $libraries dbus-daemon dbus-bin at-spi2-core python3-pyatspi
  mkdir -p "$system$inside/data" "$system/root/screen reader" && mkdir -m 700 "$system$inside/runtime"
  cp "$here/atspi_road.py" "$system$inside/"
  cp "$root"/tests/data/kyle_road.* "$system$inside/data/"
  tar -xzf "$archive" -C "$system/root/screen reader"
  # In the X server: its key goes into the system, and the whole road runs there with its own Python,
  # D-Bus and AT-SPI, nothing of this machine's environment but the display.
  # shellcheck disable=SC2016 # expanded by the shell in the X server
  "${x_server[@]}" bash -c 'cp "$XAUTHORITY" "$1$2/auth"
    bash "$3/scripts/debian_root.sh" run "$1" env -i PATH=/usr/bin:/bin HOME=/root LANG=C.UTF-8 \
      DISPLAY="$DISPLAY" XAUTHORITY="$2/auth" XDG_RUNTIME_DIR="$2/runtime" \
      dbus-run-session -- /usr/bin/python3 "$2/atspi_road.py" "/root/screen reader/$4/vantrel" "$2/data"' \
    atspi_test "$system" "$inside" "$root" "$top" 2> >(quiet_bus)
  echo "PASS: in a clean $release with only the system libraries, D-Bus and AT-SPI, the program made Kyle through AT-SPI"
  bash "$root/scripts/debian_root.sh" remove "$system"
done
