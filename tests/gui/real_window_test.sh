#!/usr/bin/env bash
# Starts the built program in a virtual X server and checks what a user sees first: one window,
# captioned "Vantrel v1.20", with a client area of 489 by 584 pixels, and no other window. Then it
# clicks its way through like a user, saving a screenshot of each of the three windows, and ends the
# program with "Exit". Every step waits for what it needs (a window mapped or gone, a file written,
# the program ended), up to a deadline, never for a fixed time.
# Exits 77 (reported by CTest as skipped) when xvfb-run, xdotool, xwininfo or ImageMagick is missing.
# Usage: real_window_test.sh path/to/vantrel [screenshot-folder]
set -euo pipefail

program=$1
shots=${2:-.}

if [ "${3:-}" != "--inside" ]; then
  missing=()
  for tool in xvfb-run xdotool xwininfo import identify; do
    command -v "$tool" >/dev/null || missing+=("$tool")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    echo "SKIP: not installed: ${missing[*]} (scripts/setup.sh test installs them)"
    exit 77
  fi
  runtime=$(mktemp -d)
  trap 'rm -rf "$runtime"' EXIT
  chmod 700 "$runtime"
  # The test runs elsewhere on the offscreen platform; this one needs the X server.
  export QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR=$runtime DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent
  mkdir -p "$shots"
  xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" bash "$0" "$program" "$shots" --inside
  exit
fi

# Runs the command until it succeeds, for up to 20 seconds; fails when the deadline passes.
wait_for() {
  local deadline=$((SECONDS + 20))
  until "$@"; do
    [ "$SECONDS" -lt "$deadline" ] || return 1
    sleep 0.05
  done
}

# The viewable window that shows this caption.
mapped_window() {
  local id
  for id in $(xwininfo -root -tree | grep -F "\"$1\": " | awk '{print $1}'); do
    xwininfo -id "$id" 2>/dev/null | grep -q 'Map State: IsViewable' && echo "$id" && return 0
  done
  return 1
}
is_mapped() { mapped_window "$1" >/dev/null; }
is_gone() { ! is_mapped "$1"; }
program_ended() { ! kill -0 "$pid" 2>/dev/null; }
# A screenshot is written when ImageMagick reads it back at the window's size.
screenshot() {
  import -window "$1" "$2"
  wait_for test -s "$2" && [ "$(identify -format '%wx%h' "$2")" = "$3" ]
}
# A click at client coordinates, in pixels (twips / 15).
click() { xdotool mousemove --sync --window "$1" "$2" "$3" click 1; }

"$program" &
pid=$!
trap 'kill "$pid" 2>/dev/null || true' EXIT

started() { program_ended || is_mapped "Vantrel v1.20"; }
wait_for started || true
if program_ended; then
  echo "FAIL: the program ended before showing its window"
  exit 1
fi
if ! is_mapped "Vantrel v1.20"; then
  echo "FAIL: no window captioned \"Vantrel v1.20\""
  xwininfo -root -tree
  exit 1
fi
line=$(xwininfo -root -tree | grep -F '"Vantrel v1.20": ')
echo "window: $line"

count=$(grep -c . <<<"$line")
if [ "$count" -ne 1 ]; then
  echo "FAIL: $count windows captioned \"Vantrel v1.20\""
  exit 1
fi

id=$(mapped_window "Vantrel v1.20")
info=$(xwininfo -id "$id")
width=$(awk '/^ *Width:/ {print $2}' <<<"$info")
height=$(awk '/^ *Height:/ {print $2}' <<<"$info")
state=$(awk -F': ' '/Map State:/ {print $2}' <<<"$info")
echo "client area: ${width}x${height}, $state"

status=0
if [ "$width" != 489 ] || [ "$height" != 584 ]; then
  echo "FAIL: client area ${width}x${height}, expected 489x584"
  status=1
fi
# The program opens its main window and nothing else.
tree=$(xwininfo -root -tree)
for other in "Other options..." "About..."; do
  if grep -qF "\"$other\": " <<<"$tree"; then
    echo "FAIL: \"$other\" is open at start"
    status=1
  fi
done

screenshot "$id" "$shots/main-window.png" 489x584 || {
  echo "FAIL: no screenshot of the main window"
  status=1
}
click "$id" 64 171 # the bot name box: the placeholder goes, the buttons come on
xdotool type --delay 20 Kyle
click "$id" 416 554 # About
if ! wait_for is_mapped "About..."; then
  echo "FAIL: \"About\" opened no window"
  status=1
else
  about=$(mapped_window "About...")
  screenshot "$about" "$shots/about.png" 312x310 || {
    echo "FAIL: no screenshot of the About window"
    status=1
  }
  click "$about" 156 296 # Close
  # It lies over the main window: the next click must reach the main window.
  wait_for is_gone "About..." || {
    echo "FAIL: \"Close\" left the About window open"
    status=1
  }
fi
# With the name typed the window opens; with the box left empty a message box would come instead.
click "$id" 416 506 # Other options
if ! wait_for is_mapped "Other options..."; then
  echo "FAIL: \"Other options\" opened no window (was \"Kyle\" typed into the bot name box?)"
  xwininfo -root -tree | grep -F '"Vantrel": ' && echo "a message box is open"
  status=1
else
  options=$(mapped_window "Other options...")
  screenshot "$options" "$shots/other-options.png" 711x532 || {
    echo "FAIL: no screenshot of the Other options window"
    status=1
  }
fi
echo "screenshots: $(cd "$shots" && ls main-window.png about.png other-options.png 2>/dev/null | tr '\n' ' ')"

click "$id" 416 570 # Exit: the program ends with all its windows
if ! wait_for program_ended; then
  echo "FAIL: \"Exit\" did not end the program"
  status=1
fi
[ "$status" -eq 0 ] && echo "PASS: the program's window appears as laid out"
exit "$status"
