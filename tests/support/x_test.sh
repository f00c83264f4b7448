# shellcheck shell=bash
# What the tests that drive the real program in an X server share (tests/gui/real_window_test.sh,
# tests/gui/keyboard_road_test.sh, tests/gui/wine_window_test.sh, tests/package/archive_test.sh):
# the tools they need, starting the program and waiting for its window, finding a window by its
# caption, waiting for a condition, clicking a control where the layout puts it, taking a screenshot.
# Sourced, not run: . tests/support/x_test.sh

# Where the tests click, in client pixels of the window that holds the control: the middle of its
# twips rectangle, divided by 15 (the layout's twips per pixel at 96 dpi).
declare -A x_at=(
  [bot_name]="64 171"      # Form1 Text1, the bot name box
  [other_options]="416 506" # Form1 Command17
  [create]="416 530"        # Form1 Command18, "Create bot!"
  [about]="416 554"         # Form1 Command19
  [exit]="416 570"          # Form1 Command20
  [about_close]="156 296"   # Form3 Command1, "Close"
)
# The client size of each window, in pixels.
# shellcheck disable=SC2034 # read by the scripts that source this one
declare -A x_size=(
  [main]=489x584
  [about]=312x310
  [other_options]=711x532
)

# Exits 77, which CTest reports as skipped, naming each tool that is not on the PATH; $1 names the
# scripts/setup.sh sets that install them.
x_need() {
  local sets=$1 tool
  local -a missing=()
  shift
  for tool in "$@"; do
    command -v "$tool" >/dev/null || missing+=("$tool")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "SKIP: not installed: ${missing[*]} (scripts/setup.sh $sets installs them)"
  exit 77
}

# The main window's caption for the program's version ("Vantrel v1.20").
x_main_caption() { echo "Vantrel v$1"; }

# Runs the command until it succeeds, for up to $deadline seconds (30 unless set), trying every
# $x_poll seconds (0.05 unless set); fails when the
# deadline passes. Never waits a fixed time for anything else.
x_wait_for() {
  local until=$((SECONDS + ${deadline:-30}))
  until "$@"; do
    [ "$SECONDS" -lt "$until" ] || return 1
    sleep "${x_poll:-0.05}"
  done
}

# The viewable window that shows exactly this caption.
x_window() {
  local id
  for id in $(xwininfo -root -tree | grep -F "\"$1\": " | awk '{print $1}'); do
    xwininfo -id "$id" 2>/dev/null | grep -q 'Map State: IsViewable' && echo "$id" && return 0
  done
  return 1
}
x_is_mapped() { x_window "$1" >/dev/null; }
x_is_gone() { ! x_is_mapped "$1"; }
x_ended() { ! kill -0 "$1" 2>/dev/null; }

# Starts the command in the background as $pid, killed when the test exits, and waits for its
# window captioned $1; fails, saying why, when the program ends first or no such window comes.
x_start() {
  local caption=$1
  shift
  "$@" &
  pid=$!
  trap 'kill "$pid" 2>/dev/null || true' EXIT
  x_wait_for x_started "$caption" || true
  if x_ended "$pid"; then
    echo "FAIL: the program ended before showing its window"
    return 1
  fi
  if ! x_is_mapped "$caption"; then
    echo "FAIL: no window captioned \"$caption\""
    xwininfo -root -tree
    return 1
  fi
}
x_started() { x_ended "$pid" || x_is_mapped "$1"; }

# A click on the control at x_at[$2] of window $1, once the pointer is there.
x_click() {
  local -a xy
  read -r -a xy <<<"${x_at[$2]:?unknown position $2}"
  xdotool mousemove --sync --window "$1" "${xy[0]}" "${xy[1]}" click 1
}

# A screenshot of window $1 in file $2, written once ImageMagick reads it back at the size $3.
x_screenshot() {
  import -window "$1" "$2"
  x_wait_for test -s "$2" && [ "$(identify -format '%wx%h' "$2")" = "$3" ]
}
