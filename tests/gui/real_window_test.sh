#!/usr/bin/env bash
# Starts the built program in a virtual X server and checks what a user sees first: one window,
# captioned "Vantrel v1.20", with a client area of 489 by 584 pixels, and no other window. Then it
# clicks its way through like a user, saving a screenshot of each of the three windows, and ends the
# program with "Exit".
# Usage: real_window_test.sh path/to/vantrel [screenshot-folder]
set -euo pipefail

program=$1
shots=${2:-.}

if [ "${3:-}" != "--inside" ]; then
  runtime=$(mktemp -d)
  trap 'rm -rf "$runtime"' EXIT
  chmod 700 "$runtime"
  # The test runs elsewhere on the offscreen platform; this one needs the X server.
  export QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR=$runtime DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent
  mkdir -p "$shots"
  xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" bash "$0" "$program" "$shots" --inside
  exit
fi

"$program" &
pid=$!
trap 'kill "$pid" 2>/dev/null || true' EXIT

# Wait for the window to be mapped; the program may take a moment to start.
line=""
for _ in $(seq 200); do
  if ! kill -0 "$pid" 2>/dev/null; then
    echo "FAIL: the program ended before showing its window"
    exit 1
  fi
  line=$(xwininfo -root -tree | grep -F '"Vantrel v1.20": ' || true)
  [ -n "$line" ] && break
  sleep 0.1
done
if [ -z "$line" ]; then
  echo "FAIL: no window captioned \"Vantrel v1.20\""
  xwininfo -root -tree
  exit 1
fi
echo "window: $line"

count=$(grep -c . <<<"$line")
if [ "$count" -ne 1 ]; then
  echo "FAIL: $count windows captioned \"Vantrel v1.20\""
  exit 1
fi

id=$(awk '{print $1}' <<<"$line")
for _ in $(seq 100); do
  info=$(xwininfo -id "$id")
  grep -q 'Map State: IsViewable' <<<"$info" && break
  sleep 0.1
done
width=$(awk '/^ *Width:/ {print $2}' <<<"$info")
height=$(awk '/^ *Height:/ {print $2}' <<<"$info")
state=$(awk -F': ' '/Map State:/ {print $2}' <<<"$info")
echo "client area: ${width}x${height}, $state"

status=0
if [ "$width" != 489 ] || [ "$height" != 584 ]; then
  echo "FAIL: client area ${width}x${height}, expected 489x584"
  status=1
fi
if [ "$state" != IsViewable ]; then
  echo "FAIL: window not viewable ($state)"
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

# The window that shows this caption, once it is mapped.
window_of() {
  local found=""
  for _ in $(seq 100); do
    found=$(xwininfo -root -tree | grep -F "\"$1\": " | awk '{print $1}' | head -n 1)
    [ -n "$found" ] && xwininfo -id "$found" | grep -q 'Map State: IsViewable' && break
    found=""
    sleep 0.1
  done
  echo "$found"
}
# A click at client coordinates, in pixels (twips / 15).
click() { xdotool mousemove --window "$1" "$2" "$3" click 1; sleep 0.3; }

import -window "$id" "$shots/main-window.png"
click "$id" 64 171 # the bot name box: the placeholder goes, the buttons come on
xdotool type --delay 20 Kyle
click "$id" 416 554 # About
about=$(window_of "About...")
if [ -z "$about" ]; then
  echo "FAIL: \"About\" opened no window"
  status=1
else
  import -window "$about" "$shots/about.png"
  click "$about" 156 296 # Close
fi
click "$id" 416 506 # Other options
options=$(window_of "Other options...")
if [ -z "$options" ]; then
  echo "FAIL: \"Other options\" opened no window"
  status=1
else
  import -window "$options" "$shots/other-options.png"
fi
echo "screenshots: $(cd "$shots" && ls main-window.png about.png other-options.png 2>/dev/null | tr '\n' ' ')"

click "$id" 416 570 # Exit: the program ends with all its windows
for _ in $(seq 50); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$pid" 2>/dev/null; then
  echo "FAIL: \"Exit\" did not end the program"
  status=1
fi
[ "$status" -eq 0 ] && echo "PASS: the program's window appears as designed"
exit "$status"
