#!/usr/bin/env bash
# The Windows release as a player gets it: vantrel.exe unpacked from the zip into a fresh folder whose
# name goes beyond ASCII, and started under Wine in a virtual X server. By clicks and typing it creates
# the bot Kyle beside the program, whose two files must equal tests/data/kyle_defaults.*; the bot
# "Kylé" is refused (the game finds no personality for such a name) and leaves no folder; "Exit" ends it. Every step waits for what it needs (a window mapped or gone, a
# file written, the program ended), up to a deadline, never for a fixed time.
# Exits 77 (reported by CTest as skipped) when Wine or an X tool is missing.
# Usage: wine_window_test.sh path/to/vantrel-<version>-windows-x86_64.zip tests/data
set -euo pipefail
# shellcheck source=tests/support/x_test.sh
. "$(dirname "$0")/../support/x_test.sh"

zip=$1
data=$2

if [ "${3:-}" != "--inside" ]; then
  x_need "windows test" wine xvfb-run xdotool xwininfo setxkbmap unzip cmp
  [ -f "$zip" ] || { echo "FAIL: no $zip (scripts/windows.sh makes it)"; exit 1; }
  export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
  # Wine shows every program of one Wine server on the X display the server's first window program
  # had: scripts/windows.sh runs all tests in one X server, and this test uses it when it is there.
  if [ -z "${DISPLAY:-}" ] || ! xwininfo -root >/dev/null 2>&1; then
    xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" bash "$0" "$zip" "$data" --inside
    exit
  fi
fi

work=$(mktemp -d)
pid=""
trap '[ -z "$pid" ] || kill "$pid" 2>/dev/null || true; rm -rf "$work"' EXIT
if [ -z "${WINEPREFIX:-}" ]; then
  export WINEPREFIX=$work/wine
  wineboot -i >/dev/null 2>&1 || true
fi

# The version the zip's name gives, as the build named it.
version=${zip##*/vantrel-}
caption=$(x_main_caption "${version%-windows-x86_64.zip}")
# shellcheck disable=SC2317 # run through x_wait_for
program_ended() { x_ended "$pid"; }
# shellcheck disable=SC2317 # run through x_wait_for
both_files() { [ -s "$1/botfiles/$2.jkb" ] && [ -s "$1/scripts/$2.bot" ]; }

unpacked="$work/Jeux pr"$'\xc3\xa9'"f"$'\xc3\xa9'"r"$'\xc3\xa9'"s"
unzip -q "$zip" -d "$unpacked"
folder=$(find "$unpacked" -mindepth 1 -maxdepth 1 -type d)
if [ "$(find "$unpacked" -mindepth 1 -maxdepth 1 | wc -l)" != 1 ] || [ ! -f "$folder/vantrel.exe" ]; then
  echo "FAIL: the zip holds not one folder with vantrel.exe in it"
  exit 1
fi
echo "unpacked: $(cd "$unpacked" && find . -type f | sort | tr '\n' ' ')"

# A keyboard with "é" on a key of its own, for xdotool to type; Wine reads the layout when it starts.
setxkbmap fr
# Started with a platform it does not have (Wine hands WINEQT_ variables over as QT_ ones), as some
# desktops name one for every program: it falls back to the windows platform.
(cd "$folder" && WINEQT_QPA_PLATFORM=wayland exec wine ./vantrel.exe) &
pid=$!
if ! deadline=60 x_wait_for x_is_mapped "$caption"; then
  echo "FAIL: no window captioned \"$caption\""
  xwininfo -root -tree
  exit 1
fi
main=$(x_window "$caption")
echo "window: $(xwininfo -id "$main" | awk '/Width:|Height:/ {printf "%s ", $2}')"

# The message box's OK button has the focus: Return closes it.
close_message() {
  local box
  box=$(x_window "Vantrel") || return 1
  xdotool windowfocus --sync "$box" key Return
  x_wait_for x_is_gone "Vantrel"
}
# Names the bot and clicks "Create bot!" until its two files are there: Wine drops the first clicks
# while it sets the window up, and now and then a key typed while it is busy. The name box click
# clears the placeholder the first time; later rounds select what it holds and type over it. A
# round whose message came without the bot's files made a bot of a mistyped name: its message goes.
create_bot() {
  local round
  for round in $(seq 10); do
    x_click "$main" bot_name
    xdotool key --clearmodifiers ctrl+a
    xdotool type --delay 60 "$1"
    x_click "$main" create
    if deadline=5 x_wait_for x_is_mapped "Vantrel"; then
      if deadline=5 x_wait_for both_files "$folder/$1" "$1"; then
        echo "\"$1\": made in round $round"
        return 0
      fi
      close_message || return 1
    fi
  done
  return 1
}
status=0
if ! create_bot Kyle; then
  echo "FAIL: \"Create bot!\" did not make Kyle's two files beside vantrel.exe"
  exit 1
fi
if cmp "$folder/Kyle/botfiles/Kyle.jkb" "$data/kyle_defaults.jkb" &&
  cmp "$folder/Kyle/scripts/Kyle.bot" "$data/kyle_defaults.bot"; then
  echo "Kyle: both files equal the expected ones"
else
  echo "FAIL: Kyle's files differ from tests/data/kyle_defaults.*"
  status=1
fi
close_message || { echo "FAIL: the message did not close"; exit 1; }

# A name beyond ASCII: refused with a message, and nothing is written for it.
name=$'Kyl\xc3\xa9'
kyle_file() { stat -c %i "$folder/Kyle/scripts/Kyle.bot"; }
kyle=$(kyle_file)
refused=""
for round in $(seq 10); do
  x_click "$main" bot_name
  xdotool key --clearmodifiers ctrl+a
  xdotool type --delay 60 "$name"
  x_click "$main" create
  if deadline=5 x_wait_for x_is_mapped "Vantrel"; then
    # A mistyped name may have made a bot of its own: only a round with no new folder and Kyle's
    # files as they were counts.
    new=$(cd "$folder" && find . -mindepth 1 -maxdepth 1 -type d ! -name Kyle | wc -l)
    [ "$(kyle_file)" = "$kyle" ] || new=kyle
    close_message || { echo "FAIL: the message did not close"; exit 1; }
    if [ "$new" = 0 ]; then
      refused="round $round"
      break
    fi
    (cd "$folder" && find . -mindepth 1 -maxdepth 1 -type d ! -name Kyle -exec rm -rf {} +)
    kyle=$(kyle_file)
  fi
done
if [ -z "$refused" ] || [ -e "$folder/$name" ]; then
  echo "FAIL: \"$name\" was not refused, or left a folder; beside the program:"
  (cd "$folder" && find . | sort)
  exit 1
fi
echo "$name: refused in $refused, nothing written"

x_click "$main" exit # Exit
if ! x_wait_for program_ended; then
  echo "FAIL: \"Exit\" did not end the program"
  status=1
fi
[ "$status" -eq 0 ] && echo "PASS: the Windows program unpacked into a folder beyond ASCII makes Kyle and refuses $name under Wine"
exit "$status"
