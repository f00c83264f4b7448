#!/usr/bin/env bash
# Starts the built program in a virtual X server and checks what a user sees first: one window,
# captioned "Vantrel v<version>", with a client area of 489 by 584 pixels, and no other window. Then it
# clicks its way through like a user, saving a screenshot of each of the three windows, and ends the
# program with "Exit". Every step waits for what it needs (a window mapped or gone, a file written,
# the program ended), up to a deadline, never for a fixed time.
# Exits 77 (reported by CTest as skipped) when xvfb-run, xdotool, xwininfo or ImageMagick is missing.
# Usage: real_window_test.sh path/to/vantrel version [screenshot-folder]
set -euo pipefail
# shellcheck source=tests/support/x_test.sh
. "$(dirname "$0")/../support/x_test.sh"

program=$1
version=$2
shots=${3:-.}

if [ "${4:-}" != "--inside" ]; then
  x_need "test" xvfb-run xdotool xwininfo import identify
  runtime=$(mktemp -d)
  trap 'rm -rf "$runtime"' EXIT
  chmod 700 "$runtime"
  # The test runs elsewhere on the offscreen platform; this one needs the X server.
  export QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR=$runtime DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent
  mkdir -p "$shots"
  xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" bash "$0" "$program" "$version" "$shots" --inside
  exit
fi

caption=$(x_main_caption "$version")
# shellcheck disable=SC2317 # run through x_wait_for
program_ended() { x_ended "$pid"; }

x_start "$caption" "$program" || exit 1
line=$(xwininfo -root -tree | grep -F "\"$caption\": ")
echo "window: $line"

count=$(grep -c . <<<"$line")
if [ "$count" -ne 1 ]; then
  echo "FAIL: $count windows captioned \"$caption\""
  exit 1
fi

id=$(x_window "$caption")
info=$(xwininfo -id "$id")
width=$(awk '/^ *Width:/ {print $2}' <<<"$info")
height=$(awk '/^ *Height:/ {print $2}' <<<"$info")
state=$(awk -F': ' '/Map State:/ {print $2}' <<<"$info")
echo "client area: ${width}x${height}, $state"

status=0
if [ "${width}x${height}" != "${x_size[main]}" ]; then
  echo "FAIL: client area ${width}x${height}, expected ${x_size[main]}"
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

x_screenshot "$id" "$shots/main-window.png" "${x_size[main]}" || {
  echo "FAIL: no screenshot of the main window"
  status=1
}
x_click "$id" bot_name # the bot name box: the placeholder goes, the buttons come on
xdotool type --delay 20 Kyle
x_click "$id" about # About
if ! x_wait_for x_is_mapped "About..."; then
  echo "FAIL: \"About\" opened no window"
  status=1
else
  about=$(x_window "About...")
  x_screenshot "$about" "$shots/about.png" "${x_size[about]}" || {
    echo "FAIL: no screenshot of the About window"
    status=1
  }
  x_click "$about" about_close # Close
  # It lies over the main window: the next click must reach the main window.
  x_wait_for x_is_gone "About..." || {
    echo "FAIL: \"Close\" left the About window open"
    status=1
  }
fi
# With the name typed the window opens; with the box left empty a message box would come instead.
x_click "$id" other_options # Other options
if ! x_wait_for x_is_mapped "Other options..."; then
  echo "FAIL: \"Other options\" opened no window (was \"Kyle\" typed into the bot name box?)"
  xwininfo -root -tree | grep -F '"Vantrel": ' && echo "a message box is open"
  status=1
else
  options=$(x_window "Other options...")
  x_screenshot "$options" "$shots/other-options.png" "${x_size[other_options]}" || {
    echo "FAIL: no screenshot of the Other options window"
    status=1
  }
fi
taken=()
for shot in main-window.png about.png other-options.png; do
  [ -f "$shots/$shot" ] && taken+=("$shot")
done
echo "screenshots: ${taken[*]}"

x_click "$id" exit # Exit: the program ends with all its windows
if ! x_wait_for program_ended; then
  echo "FAIL: \"Exit\" did not end the program"
  status=1
fi
[ "$status" -eq 0 ] && echo "PASS: the program's window appears as laid out"
exit "$status"
