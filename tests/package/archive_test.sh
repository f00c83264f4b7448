#!/usr/bin/env bash
# The Linux release as a player meets it: builds the archive (or takes the one given), checks its
# ELF files (elf_test.sh), unpacks it into a fresh folder whose path holds a blank, starts the
# unpacked program in a virtual X server, names the bot Kyle and clicks "Create bot!", and expects
# Kyle/botfiles/Kyle.jkb and Kyle/scripts/Kyle.bot beside the program, equal to
# tests/data/kyle_defaults.*. On the way: About is transient for the main window, the window's
# class is the desktop entry's StartupWMClass, and install-menu-entry.sh writes a valid entry for
# this folder. As root, the same again inside a clean Debian 12 and a clean Debian 13
# (scripts/debian_root.sh) holding only the libraries of packaging/linux/system-libraries.txt: no
# Qt, no font beyond what fontconfig brings; after that each system's desktop-file-validate and
# appstreamcli check the desktop entry and the metainfo.
# Every step waits for what it needs (a window, a file), never for a fixed time.
# Usage: tests/package/archive_test.sh [vantrel-<version>-linux-x86_64.tar.gz]
#   VANTREL_CLEAN_SYSTEMS="bookworm trixie" (default as root; empty: none) chooses the clean systems.
set -euo pipefail

# shellcheck source=tests/support/x_test.sh
. "$(dirname "$0")/../support/x_test.sh"
# Waits for the condition (x_wait_for, 30 s); the test fails, saying what it waited for, without it.
wait_for() { x_wait_for "$@" || { echo "FAIL: timed out waiting for: $*"; return 1; }; }

# --inside DIR DATA [ROOT PATH]: in the X server; with ROOT, the program is ROOT's PATH, run there.
if [ "${1:-}" = "--inside" ]; then
  dir=$2 data=$3 root=${4:-} program=${5:-}
  # The version the build gave the archive's folder.
  caption=$(x_main_caption "${dir##*/vantrel-}")
  pid=""
  # Starts the program and waits for its main window ($main).
  start() {
    if [ -n "$root" ]; then
      mkdir -p "$root/tmp/x" && cp "$XAUTHORITY" "$root/tmp/x/auth"
      # shellcheck disable=SC2174 # the parent is made just before: the mode is the runtime folder's
      mkdir -m 700 -p "$root/tmp/x/runtime"
      rm -f "$root/tmp/x/pid"
      # The program is this process's grandchild in the root; its id comes back in a file.
      bash "$(dirname "$0")/../../scripts/debian_root.sh" run "$root" env -i PATH=/usr/bin:/bin HOME=/root \
        LANG=C.UTF-8 DISPLAY="$DISPLAY" XAUTHORITY=/tmp/x/auth XDG_RUNTIME_DIR=/tmp/x/runtime \
        QT_QPA_PLATFORM=xcb sh -c 'echo $$ >/tmp/x/pid; exec "$0"' "$program" 2>>"$root/tmp/x/stderr" &
      wait_for test -s "$root/tmp/x/pid"
      pid=$(cat "$root/tmp/x/pid")
    else
      "$dir/vantrel" &
      pid=$!
    fi
    wait_for x_is_mapped "$caption"
    main=$(x_window "$caption")
    echo "main window $main"
  }
  stop() {
    [ -z "$pid" ] || kill "$pid" 2>/dev/null || true
    wait
    pid=""
  }
  # The shell that waits for the program in the root reports its end by the signal: only the
  # program's own words are shown.
  trap 'stop; [ -z "$root" ] || grep -vx Terminated "$root/tmp/x/stderr" >&2 || true' EXIT

  start
  class=$(xprop -id "$main" WM_CLASS)
  wmclass=$(sed -n 's/^StartupWMClass=//p' "$dir/share/applications/org.example.vantrel.desktop")
  case $class in
  *"\"$wmclass\""*) ;;
  *) echo "FAIL: the window's class is not StartupWMClass=$wmclass: $class" && exit 1 ;;
  esac

  x_click "$main" about
  wait_for x_is_mapped "About..."
  about=$(x_window "About...")
  transient=$(xprop -id "$about" WM_TRANSIENT_FOR)
  case $transient in
  *"window id # "*) owner=$(printf '%d' "${transient##* }") ;;
  *) owner=none ;;
  esac
  if [ "$owner" != "$(printf '%d' "$main")" ]; then
    echo "FAIL: About is not transient for the main window $main: $transient"
    exit 1
  fi
  x_click "$about" about_close
  wait_for x_is_gone "About..."

  x_click "$main" bot_name # the placeholder goes
  xdotool type --delay 20 Kyle
  x_click "$main" create
  wait_for x_is_mapped "Vantrel" # the final message, after both files are in place
  status=0
  for f in botfiles/Kyle.jkb:kyle_defaults.jkb scripts/Kyle.bot:kyle_defaults.bot; do
    if cmp "$dir/Kyle/${f%%:*}" "$data/${f#*:}"; then
      echo "Kyle/${f%%:*} as expected"
    else
      echo "FAIL: Kyle/${f%%:*} differs from tests/data/${f#*:}"
      status=1
    fi
  done

  # A dead key makes an accented letter (the compose input context, which a static Qt links only
  # when asked to): "Kyl", dead acute, "e" is "Kylé", a name the game cannot find a personality for,
  # so Create refuses it with a message and writes nothing. Had the accent been lost, "Kyle" would be
  # created again, its roster entry replaced by a new file.
  stop
  start
  kyle_entry() { stat -c %i "$dir/Kyle/scripts/Kyle.bot"; }
  before=$(kyle_entry)
  setxkbmap us -variant intl
  x_click "$main" bot_name
  xdotool type --delay 20 Kyl
  xdotool key --delay 20 dead_acute e
  x_click "$main" create
  if wait_for x_is_mapped "Vantrel" && [ "$(kyle_entry)" = "$before" ] && [ ! -e "$dir/Kylé" ]; then
    echo "Kylé typed with a dead key, and refused"
  else
    echo "FAIL: no refusal of Kylé after a dead acute and e; bot folders: $(cd "$dir" && ls -d Ky*)"
    status=1
  fi
  setxkbmap us
  exit "$status"
fi

root=$(cd "$(dirname "$0")/../.." && pwd)
if [ $# -ge 1 ]; then
  archive=$(realpath "$1")
else
  bash "$root/scripts/setup.sh" package archive
  archive=$root/$(bash "$root/scripts/package.sh" | tail -n 1)
fi
bash "$root/tests/package/elf_test.sh" "$archive"
bash "$root/tests/package/notices_test.sh" "$archive"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
unpacked="$work/my games"
mkdir -p "$unpacked" "$work/home"
tar -xzf "$archive" -C "$unpacked"
top=$(ls "$unpacked")
if [ "$(wc -l <<<"$top")" -ne 1 ] || [ "$top" != "$(basename "$archive" -linux-x86_64.tar.gz)" ]; then
  echo "FAIL: the archive should hold one folder named after it, not: $top"
  exit 1
fi
dir="$unpacked/$top"
echo "unpacked $(basename "$archive") into $unpacked"

# The menu entry goes to the user's own folders, pointing at this folder.
HOME=$work/home XDG_DATA_HOME='' sh "$dir/install-menu-entry.sh" >/dev/null
entry=$work/home/.local/share/applications/org.example.vantrel.desktop
grep -qxF "Exec=\"$dir/vantrel\"" "$entry" || { echo "FAIL: Exec line of the menu entry:"; cat "$entry"; exit 1; }
grep -qxF "TryExec=$dir/vantrel" "$entry" || { echo "FAIL: TryExec line of the menu entry"; exit 1; }
[ -f "$work/home/.local/share/icons/hicolor/48x48/apps/org.example.vantrel.png" ] || { echo "FAIL: no icon"; exit 1; }
if command -v desktop-file-validate >/dev/null; then desktop-file-validate "$entry"; fi
HOME=$work/home XDG_DATA_HOME='' sh "$dir/install-menu-entry.sh" --remove >/dev/null
[ ! -e "$entry" ] || { echo "FAIL: --remove left the menu entry"; exit 1; }
echo "menu entry for $dir/vantrel written and removed"

mkdir -m 700 "$work/runtime"
LANG=C.UTF-8 QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR=$work/runtime DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent \
  xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" bash "$0" --inside "$dir" "$root/tests/data"
echo "PASS: the unpacked program made Kyle beside itself"

# The same in clean systems, from a folder with a blank in a home of its own.
default_systems=""
[ "$(id -u)" -ne 0 ] || default_systems="bookworm trixie"
libraries=$(awk '!/^#/ && NF && $1 != "libc6" {print $1}' "$root/packaging/linux/system-libraries.txt" | sort -u)
for release in ${VANTREL_CLEAN_SYSTEMS-$default_systems}; do
  system=$work/$release
  # shellcheck disable=SC2086
  bash "$root/scripts/debian_root.sh" make "$release" "$system" $libraries
  # shellcheck disable=SC2154 # $r is the trap's own loop variable
  trap 'for r in "$work"/bookworm "$work"/trixie; do [ ! -d "$r" ] || bash "$root/scripts/debian_root.sh" remove "$r"; done; rm -rf "$work"' EXIT
  if bash "$root/scripts/debian_root.sh" run "$system" sh -c 'ls /usr/lib/*/libQt6* /usr/share/fonts/truetype' 2>/dev/null | grep -q 'libQt6\|liberation'; then
    echo "FAIL: the clean $release system holds Qt or more fonts than fontconfig brings"
    exit 1
  fi
  mkdir -p "$system/root/my games"
  tar -xzf "$archive" -C "$system/root/my games"
  QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" \
    bash "$0" --inside "$system/root/my games/$top" "$root/tests/data" "$system" "/root/my games/$top/vantrel"
  echo "PASS: in a clean $release with only the system libraries, the program made Kyle beside itself"
  # Then that system's own checks of the desktop entry and the metainfo (Debian 13: AppStream 1.0).
  share="/root/my games/$top/share"
  bash "$root/scripts/debian_root.sh" run "$system" sh -ec "
    DEBIAN_FRONTEND=noninteractive apt-get -qq install -y --no-install-recommends appstream desktop-file-utils >/dev/null
    desktop-file-validate '$share/applications/org.example.vantrel.desktop'
    appstreamcli validate --no-net --pedantic '$share/metainfo/org.example.vantrel.metainfo.xml'
    echo \"PASS: desktop entry and metainfo valid for $release's \$(appstreamcli --version)\""
  bash "$root/scripts/debian_root.sh" remove "$system"
done
bash "$root/tests/package/atspi_test.sh" "$archive" "${VANTREL_CLEAN_SYSTEMS-$default_systems}"
