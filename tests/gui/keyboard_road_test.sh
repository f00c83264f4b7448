#!/usr/bin/env bash
# The typical road by keyboard alone, in the built program in a virtual X server: Enter in the bot
# name box (what a click does there), "Kyle", Dark with an arrow key, Grip at its third level,
# "Other options" with Space, the attachment Jan, the saber colour Blue with the arrow keys, "Create
# bot!" with Space and the message answered with Enter. Only keys reach the program; as there is no
# window manager to hand the keyboard to a window that opens, the script gives it the focus, as a
# desktop does. Both files must equal tests/data/kyle_road.*.
# Exits 77 (reported by CTest as skipped) when xvfb-run, xdotool or xwininfo is missing.
# Usage: keyboard_road_test.sh path/to/vantrel version tests/data contact-address
set -euo pipefail
# shellcheck source=tests/support/x_test.sh
. "$(dirname "$0")/../support/x_test.sh"

program=$1
version=$2
data=$3
contact=$4

if [ "${5:-}" != "--inside" ]; then
  x_need "test" xvfb-run xdotool xwininfo cmp
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  chmod 700 "$work"
  export QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR=$work DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent
  # The bot folder goes beside the program: a copy of it in a folder of the test's own.
  mkdir "$work/program"
  cp "$program" "$work/program/vantrel"
  xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" \
    bash "$0" "$work/program/vantrel" "$version" "$data" "$contact" --inside
  exit
fi

caption=$(x_main_caption "$version")
folder=$(dirname "$program")
x_start "$caption" "$program" || exit 1
main=$(x_window "$caption")

# The keyboard to the window, then the keys.
focus() { xdotool windowfocus --sync "$1"; }
keys() { xdotool key --delay 30 "$@"; }
tabs() { local -a t; for ((i = 0; i < $1; i++)); do t+=(Tab); done; keys "${t[@]}"; }

focus "$main"
keys Return # the bot name box: its placeholder goes, the buttons come on
xdotool type --delay 30 Kyle
tabs 1         # the side buttons
keys Down      # Dark
tabs 18        # the eleven general parameters, the points box, five neutral rows, to Grip
keys Right Right space # Grip at its third level
tabs 19        # the other rows and the reset buttons, to "Other options"
keys space
if ! x_wait_for x_is_mapped "Other options..."; then
  echo "FAIL: Space on \"Other options\" opened no window"
  exit 1
fi
focus "$(x_window "Other options...")"
tabs 10                          # the nine chat boxes, the attachment level, to the attachment name
xdotool type --delay 30 Jan      # the name box's text is selected on Tab: Jan replaces it
tabs 2                           # the attachment list, "Add"
keys space
tabs 11                          # to the saber colour list
keys Down Down Down Down         # Orange, Yellow, Green, Blue
focus "$main"                    # the main window again, its focus on "Other options"
tabs 1                           # "Create bot!"
keys space
# shellcheck disable=SC2317 # run through x_wait_for
written() { [ -f "$folder/Kyle/botfiles/Kyle.jkb" ] && [ -f "$folder/Kyle/scripts/Kyle.bot" ]; }
if ! x_wait_for written || ! x_wait_for x_is_mapped "Vantrel"; then
  echo "FAIL: \"Create bot!\" wrote no bot, or showed no message"
  exit 1
fi
focus "$(x_window "Vantrel")"
keys Return # OK
x_wait_for x_is_gone "Vantrel" || {
  echo "FAIL: Enter did not answer the message"
  exit 1
}

# The fixtures hold the default contact address in the signature line.
replacement=${contact//&/\\&}
replacement=${replacement//|/\\|}
status=0
for file in botfiles/Kyle.jkb scripts/Kyle.bot; do
  if ! cmp <(sed "s|\[norvik@example.org\]|[$replacement]|" "$data/kyle_road.${file##*.}") "$folder/Kyle/$file"; then
    echo "FAIL: Kyle/$file differs from tests/data/kyle_road.${file##*.}"
    status=1
  fi
done
[ "$status" -eq 0 ] && echo "PASS: the typical road by keyboard alone made Kyle"
exit "$status"
