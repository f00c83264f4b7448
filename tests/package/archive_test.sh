#!/usr/bin/env bash
# The Linux release as a player meets it: builds the archive (or takes the one given), checks its
# ELF files (elf_test.sh) and notices (notices_test.sh, notices_conditions_test.sh), unpacks it into
# a fresh folder whose path holds blanks and accents, starts the unpacked program (its launcher
# vantrel, which needs no library at all) in a virtual X server, names the bot Kyle and clicks
# "Create bot!", and expects Kyle/botfiles/Kyle.jkb and Kyle/scripts/Kyle.bot beside the program,
# equal to tests/data/kyle_defaults.*. On the way: About is transient for the main window, the
# window's class is the desktop entry's StartupWMClass, and install-menu-entry.sh writes a valid
# entry for this folder. As root, the same again inside clean systems (scripts/debian_root.sh, no Qt,
# no font beyond what fontconfig brings):
#   bookworm, trixie  Debian 12 and 13 holding only the libraries of packaging/linux/system-libraries.txt;
#                     then each system's desktop-file-validate and appstreamcli check the desktop
#                     entry and the metainfo; in Debian 12 then one of those libraries is removed
#                     (libxkbcommon-x11-0) and xmessage added: the start must show the launcher's
#                     notice naming it with its install lines, read from the window on the screen
#   xfce              Debian 12 holding of those libraries only what its Xfce desktop task brings
#                     (task-xfce-desktop with its recommends, as tasksel installs it): Kyle when the
#                     task has them all, else the notice naming exactly the ones it lacks
#   bullseye          Debian 11 (glibc 2.31) with xmessage: the notice that the glibc is too old
# Every step waits for what it needs (a window, a file), never for a fixed time.
# Usage: tests/package/archive_test.sh [vantrel-<version>-linux-x86_64.tar.gz]
#   VANTREL_CLEAN_SYSTEMS="bookworm trixie xfce bullseye" (default as root; empty: none) chooses them.
set -euo pipefail

# shellcheck source=tests/support/x_test.sh
. "$(dirname "$0")/../support/x_test.sh"
# Waits for the condition (x_wait_for, 30 s); the test fails, saying what it waited for, without it.
wait_for() { x_wait_for "$@" || { echo "FAIL: timed out waiting for: $*"; return 1; }; }
# Milliseconds since a time in seconds with microseconds ("1766150000.123456").
elapsed() { echo $(((${EPOCHREALTIME/./} - ${1/./}) / 1000)); }

# --notice ROOT PATH TEXT...: in the X server, ROOT's PATH started there must show the notice
# "Vantrel cannot start" with each TEXT in it, and end with the loader's status once it is closed.
if [ "${1:-}" = "--notice" ]; then
  root=$2 program=$3
  shift 3
  mkdir -p "$root/tmp/x" && cp "$XAUTHORITY" "$root/tmp/x/auth"
  rm -f "$root/tmp/x/pid"
  bash "$(dirname "$0")/../../scripts/debian_root.sh" run "$root" env -i PATH=/usr/bin:/bin HOME=/root \
    LANG=C.UTF-8 DISPLAY="$DISPLAY" XAUTHORITY=/tmp/x/auth \
    sh -c 'date +%s.%6N >/tmp/x/started; echo $$ >/tmp/x/pid; exec "$0"' "$program" 2>"$root/tmp/x/stderr" &
  job=$!
  wait_for test -s "$root/tmp/x/pid"
  x_poll=0.005 wait_for x_is_mapped "Vantrel cannot start"
  notice=$(x_window "Vantrel cannot start")
  echo "notice on the screen $(elapsed "$(cat "$root/tmp/x/started")") ms after the start"
  # What the window shows: the text the launcher handed to the notice tool it found (xmessage).
  tool=$(ps -o pid= --ppid "$(cat "$root/tmp/x/pid")" | head -n 1 | tr -d ' ')
  shown=$(awk 'BEGIN {RS = "\0"} NR == 1 {tool = $0} {text = $0} END {print tool; print text}' "/proc/$tool/cmdline")
  echo "notice window $notice of $(head -n 1 <<<"$shown"), showing:"
  tail -n +2 <<<"$shown" | sed 's/^/  | /'
  geometry=$(xwininfo -id "$notice" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}')
  shot=$(dirname "$0")/../../build-package/notice-$(basename "$root").png
  mkdir -p "$(dirname "$shot")"
  x_screenshot "$notice" "$shot" "$geometry" || { echo "FAIL: no screenshot of the notice"; exit 1; }
  echo "screenshot: $(realpath "$shot")"
  status=0
  for text in "$@"; do
    grep -qF -- "$text" <<<"$shown" || { echo "FAIL: the notice does not show: $text"; status=1; }
    grep -qF -- "$text" "$root/tmp/x/stderr" || { echo "FAIL: stderr does not say: $text"; status=1; }
  done
  xdotool windowfocus --sync "$notice" key Return # its OK button, the default
  wait_for x_is_gone "Vantrel cannot start"
  code=0
  wait "$job" || code=$?
  case $code in
  1 | 127) ;; # the loader's: a glibc too old, a library missing
  *) echo "FAIL: the launcher ended with $code, not the loader's status" && status=1 ;;
  esac
  exit "$status"
fi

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
        QT_QPA_PLATFORM=xcb sh -c 'date +%s.%6N >/tmp/x/started; echo $$ >/tmp/x/pid; exec "$0"' "$program" \
        2>>"$root/tmp/x/stderr" &
      wait_for test -s "$root/tmp/x/pid"
      pid=$(cat "$root/tmp/x/pid")
    else
      "$dir/vantrel" &
      pid=$!
    fi
    # From the program's start (in a root: its shell's clock just before it runs it) to its window on
    # the screen, looked for every 5 ms.
    local started=$EPOCHREALTIME
    [ -z "$root" ] || started=$(cat "$root/tmp/x/started")
    deadline=30 x_poll=0.005 wait_for x_is_mapped "$caption"
    main=$(x_window "$caption")
    echo "main window $main, on the screen $(elapsed "$started") ms after the start"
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
  wmclass=$(sed -n 's/^StartupWMClass=//p' "$dir"/share/applications/*.desktop)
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
bash "$root/tests/package/notices_conditions_test.sh" "$archive"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Blanks and accents: the program finds its folder, and writes the bots there, whatever its name.
games="mes jeux vidéo"
unpacked="$work/$games"
mkdir -p "$unpacked" "$work/home"
tar -xzf "$archive" -C "$unpacked"
top=$(ls "$unpacked")
if [ "$(wc -l <<<"$top")" -ne 1 ] || [ "$top" != "$(basename "$archive" -linux-x86_64.tar.gz)" ]; then
  echo "FAIL: the archive should hold one folder named after it, not: $top"
  exit 1
fi
dir="$unpacked/$top"
echo "unpacked $(basename "$archive") into $unpacked"
# The launcher must start where the program cannot, so it needs nothing of the system.
if objdump -p "$dir/vantrel" | grep -qE 'NEEDED|INTERP' || [ ! -x "$dir/vantrel.bin" ]; then
  echo "FAIL: vantrel should be the static launcher, vantrel.bin the program beside it"
  exit 1
fi
id=$(basename "$dir"/share/applications/*.desktop .desktop)

# The menu entry goes to the user's own folders, pointing at this folder.
HOME=$work/home XDG_DATA_HOME='' sh "$dir/install-menu-entry.sh" >/dev/null
entry=$work/home/.local/share/applications/$id.desktop
grep -qxF "Exec=\"$dir/vantrel\"" "$entry" || { echo "FAIL: Exec line of the menu entry:"; cat "$entry"; exit 1; }
grep -qxF "TryExec=$dir/vantrel" "$entry" || { echo "FAIL: TryExec line of the menu entry"; exit 1; }
[ -f "$work/home/.local/share/icons/hicolor/48x48/apps/$id.png" ] || { echo "FAIL: no icon"; exit 1; }
if command -v desktop-file-validate >/dev/null; then desktop-file-validate "$entry"; fi
HOME=$work/home XDG_DATA_HOME='' sh "$dir/install-menu-entry.sh" --remove >/dev/null
[ ! -e "$entry" ] || { echo "FAIL: --remove left the menu entry"; exit 1; }
echo "menu entry for $dir/vantrel written and removed"

mkdir -m 700 "$work/runtime"
LANG=C.UTF-8 QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR=$work/runtime DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent \
  xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" bash "$0" --inside "$dir" "$root/tests/data"
echo "PASS: the unpacked program made Kyle beside itself"

# The same in clean systems, from a folder with blanks and accents in a home of its own.
default_systems=""
[ "$(id -u)" -ne 0 ] || default_systems="bookworm trixie xfce bullseye"
libraries=$(awk '!/^#/ && NF && $1 != "libc6" {print $1}' "$root/packaging/linux/system-libraries.txt" | sort -u)
debian_root() { bash "$root/scripts/debian_root.sh" "$@"; }
in_x() { xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" bash "$0" "$@"; }
# shellcheck disable=SC2154 # $r is the trap's own loop variable
trap 'for r in "$work"/system-*; do [ ! -d "$r" ] || debian_root remove "$r"; done; rm -rf "$work"' EXIT
for case in ${VANTREL_CLEAN_SYSTEMS-$default_systems}; do
  start=$SECONDS
  system=$work/system-$case
  program="/root/$games/$top/vantrel"
  case $case in
  bookworm | trixie)
    # shellcheck disable=SC2086
    debian_root make "$case" "$system" $libraries
    ;;
  xfce)
    # What tasksel would install for the Xfce desktop (recommends too), and of it what the program
    # may load: everything else of a desktop is nothing the program could use.
    debian_root make bookworm "$system"
    task=$(debian_root run "$system" sh -c 'apt-get -qq update && apt-get install -s -o APT::Install-Recommends=true task-xfce-desktop' |
      awk '/^Inst / {print $2}' | sort -u)
    [ "$(wc -l <<<"$task")" -gt 500 ] || { echo "FAIL: the Xfce task's packages could not be listed"; exit 1; }
    have=$(comm -12 <(echo "$libraries") <(echo "$task"))
    lacking=$(comm -23 <(echo "$libraries") <(echo "$task") | paste -sd ' ')
    echo "Debian 12's Xfce task: $(wc -l <<<"$task") packages; of the archive's libraries it lacks: ${lacking:-none}"
    # shellcheck disable=SC2086
    debian_root run "$system" env DEBIAN_FRONTEND=noninteractive apt-get -qq install -y --no-install-recommends \
      $have x11-utils >/dev/null
    ;;
  bullseye)
    # xmessage brings the X11 libraries it needs; the glibc is what stops the program first.
    debian_root make bullseye "$system" x11-utils
    ;;
  *) echo "unknown clean system '$case'" >&2 && exit 2 ;;
  esac
  if debian_root run "$system" sh -c 'ls /usr/lib/*/libQt6* /usr/share/fonts/truetype' 2>/dev/null | grep -q 'libQt6\|liberation'; then
    echo "FAIL: the clean $case system holds Qt or more fonts than fontconfig brings"
    exit 1
  fi
  mkdir -p "$system/root/$games"
  tar -xzf "$archive" -C "$system/root/$games"
  made_in=$((SECONDS - start))
  case $case in
  bullseye)
    in_x --notice "$system" "$program" "Vantrel needs the GNU C library (glibc) 2.35 or later"
    echo "PASS: in Debian 11 the start shows that its glibc is too old"
    ;;
  xfce)
    # Every library the archive needs is one the Xfce task brings: a start there must make Kyle.
    if [ -n "$lacking" ]; then
      echo "FAIL: the archive needs libraries Debian 12's Xfce task lacks: $lacking"
      exit 1
    fi
    in_x --inside "$system/root/$games/$top" "$root/tests/data" "$system" "$program"
    echo "PASS: in a Debian 12 with the Xfce task's libraries, the program made Kyle beside itself"
    ;;
  *)
    in_x --inside "$system/root/$games/$top" "$root/tests/data" "$system" "$program"
    echo "PASS: in a clean $case with only the system libraries, the program made Kyle beside itself"
    # Then that system's own checks of the desktop entry and the metainfo (Debian 13: AppStream 1.0).
    share="/root/$games/$top/share"
    # A release without a real address names no homepage (cmake/homepage.cmake), which AppStream 1.0
    # warns about; nothing else may be found.
    homepage=yes
    grep -q '<url type="homepage">' "$system$share/metainfo/$id.metainfo.xml" || homepage=no
    cat >"$system/tmp/validate.sh" <<'CHECK'
set -e
DEBIAN_FRONTEND=noninteractive apt-get -qq install -y --no-install-recommends appstream desktop-file-utils >/dev/null
desktop-file-validate "$1/applications/$2.desktop"
status=0
out=$(appstreamcli validate --no-net --pedantic "$1/metainfo/$2.metainfo.xml" 2>&1) || status=$?
echo "$out"
if [ "$status" -ne 0 ]; then
  [ "$3" = no ] && ! echo "$out" | grep -E '^[EW]:' | grep -qv 'url-homepage-missing' || exit 1
  echo "(the one warning: no homepage, as this release names none)"
fi
echo "PASS: desktop entry and metainfo valid for $4's $(appstreamcli --version)"
CHECK
    debian_root run "$system" sh /tmp/validate.sh "$share" "$id" "$homepage" "$case"
    ;;
  esac
  if [ "$case" = bookworm ]; then
    # One library gone, a notice tool there: the start says which, and how to install it.
    debian_root run "$system" sh -ec '
      DEBIAN_FRONTEND=noninteractive apt-get -qq remove -y libxkbcommon-x11-0 >/dev/null
      DEBIAN_FRONTEND=noninteractive apt-get -qq install -y --no-install-recommends x11-utils >/dev/null'
    in_x --notice "$system" "$program" "Vantrel needs libxkbcommon-x11.so.0, which this system lacks." \
      "Debian, Ubuntu:  sudo apt install libxkbcommon-x11-0" "Fedora:          sudo dnf install libxkbcommon-x11" \
      "Arch:            sudo pacman -S --needed libxkbcommon-x11"
    echo "PASS: in a Debian 12 without libxkbcommon-x11-0, the start shows the notice naming it"
  fi
  debian_root remove "$system"
  echo "$case: system made in ${made_in} s, the whole case $((SECONDS - start)) s"
done
# The screen reader's road, here and in the plain Debian releases chosen above (the Xfce and Debian 11
# cases are systems made for the start alone).
atspi_releases=()
for case in ${VANTREL_CLEAN_SYSTEMS-$default_systems}; do
  case $case in bookworm | trixie) atspi_releases+=("$case") ;; esac
done
bash "$root/tests/package/atspi_test.sh" "$archive" "${atspi_releases[*]}"
