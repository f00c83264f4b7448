#!/usr/bin/env bash
# The Linux release as a player meets it: builds the archive (or takes the one given), unpacks it
# into a fresh folder whose path holds a blank, starts the unpacked program in a virtual X server,
# names the bot Kyle and clicks "Create bot!", and expects Kyle/botfiles/Kyle.jkb and
# Kyle/scripts/Kyle.bot beside the program, equal to tests/data/kyle_defaults.*. On the way: About is
# transient for the main window, and install-menu-entry.sh writes a valid entry for this folder.
# Every step waits for what it needs (a window, a file), never for a fixed time.
# Usage: tests/package/archive_test.sh [vantrel-<version>-linux-x86_64.tar.gz]
set -euo pipefail

# Polls `$@` until it succeeds; fails the test after 30 s.
wait_for() {
  local tries=300
  until "$@" >/dev/null 2>&1; do
    tries=$((tries - 1))
    [ "$tries" -gt 0 ] || { echo "FAIL: timed out waiting for: $*"; return 1; }
    sleep 0.1
  done
}
# The X window of a mapped top-level with this caption.
window() {
  local id
  id=$(xwininfo -root -tree | grep -F "\"$1\": " | awk '{print $1}' | head -n 1)
  [ -n "$id" ] && xwininfo -id "$id" | grep -q 'Map State: IsViewable' && echo "$id"
}
has_window() { [ -n "$(window "$1")" ]; }
no_window() { [ -z "$(window "$1")" ]; }
# A click at client coordinates in pixels (twips / 15).
click() { xdotool mousemove --window "$1" "$2" "$3" click 1; }

if [ "${1:-}" = "--inside" ]; then
  dir=$2 data=$3
  version=${dir##*/vantrel-}
  "$dir/vantrel" &
  pid=$!
  trap 'kill "$pid" 2>/dev/null || true' EXIT
  wait_for has_window "Vantrel v$version"
  main=$(window "Vantrel v$version")
  echo "main window $main"

  click "$main" 416 554 # About
  wait_for has_window "About..."
  about=$(window "About...")
  transient=$(xprop -id "$about" WM_TRANSIENT_FOR)
  case $transient in
  *"window id # "*) owner=$(printf '%d' "${transient##* }") ;;
  *) owner=none ;;
  esac
  if [ "$owner" != "$(printf '%d' "$main")" ]; then
    echo "FAIL: About is not transient for the main window $main: $transient"
    exit 1
  fi
  click "$about" 156 296 # Close
  wait_for no_window "About..."

  click "$main" 64 171 # the bot name box: the placeholder goes
  xdotool type --delay 20 Kyle
  click "$main" 416 530 # Create bot!
  wait_for has_window "Vantrel" # the final message, after both files are in place
  status=0
  for f in botfiles/Kyle.jkb:kyle_defaults.jkb scripts/Kyle.bot:kyle_defaults.bot; do
    if cmp "$dir/Kyle/${f%%:*}" "$data/${f#*:}"; then
      echo "Kyle/${f%%:*} as expected"
    else
      echo "FAIL: Kyle/${f%%:*} differs from tests/data/${f#*:}"
      status=1
    fi
  done
  exit "$status"
fi

root=$(cd "$(dirname "$0")/../.." && pwd)
if [ $# -ge 1 ]; then
  archive=$(realpath "$1")
else
  bash "$root/scripts/setup.sh" package archive
  archive=$root/$(bash "$root/scripts/package.sh" | tail -n 1)
fi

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
QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR=$work/runtime DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent \
  xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" bash "$0" --inside "$dir" "$root/tests/data"
echo "PASS: the unpacked program made Kyle beside itself"
