#!/usr/bin/env bash
# The release's launcher (packaging/linux/launcher.c) against stand-ins: a program vantrel.bin that
# answers like the system's loader, and notice tools that record what they were asked to show.
# The real loader and a real window are the archive test's, in clean systems.
# Usage: tests/package/launcher_test.sh LAUNCHER
set -euo pipefail
launcher=$(realpath "$1")
root=$(cd "$(dirname "$0")/../.." && pwd)
newest=$(sed -n 's/^newest=//p' "$root/tests/package/elf_test.sh")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
dir="$work/jeux & é"
bin=$work/bin
mkdir -p "$dir" "$bin"
# The stand-ins use these; no notice tool of this machine is on their PATH.
ln -s "$(command -v cat)" "$(command -v sleep)" "$bin/"
cp "$launcher" "$dir/vantrel"
status=0
fail() { echo "FAIL: $*"; status=1; }

# The program, linked statically so the loader's trace variable reaches it rather than a shell:
# $work/trace is what the loader lists when asked to trace, $work/loader-line what it says on
# stderr, $work/exit the status; with $work/wait it waits for SIGTERM, noting it in $work/got.
cat >"$work/program.c" <<'PROGRAM'
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>
static char path[4096];
static const char* at(const char* name) {
    snprintf(path, sizeof path, "%s/%s", getenv("WORK"), name);
    return path;
}
static void copy(const char* name, FILE* to) {
    FILE* f = fopen(at(name), "r");
    int c;
    while (f != NULL && (c = fgetc(f)) != EOF) fputc(c, to);
    if (f != NULL) fclose(f);
}
static void got(int sig) {
    (void)sig;
    fclose(fopen(at("got"), "w"));
    _exit(0);
}
int main(int argc, char* argv[]) {
    if (getenv("LD_TRACE_LOADED_OBJECTS") != NULL) {
        copy("trace", stdout);
        return 0;
    }
    FILE* args = fopen(at("args"), "w");
    for (int i = 0; i < argc; ++i) fprintf(args, "%s\n", argv[i]);
    fclose(args);
    copy("loader-line", stderr);
    if (access(at("wait"), F_OK) == 0) {
        signal(SIGTERM, got);
        fclose(fopen(at("ready"), "w"));
        for (;;) pause();
    }
    FILE* f = fopen(at("exit"), "r");
    int code = 0;
    if (f != NULL && fscanf(f, "%d", &code) != 1) code = 1;
    return code;
}
PROGRAM
musl-gcc -static -o "$dir/vantrel.bin" "$work/program.c"
# A tool that shows: records its arguments, one a line. A tool that fails at once: no display.
# shellcheck disable=SC2016 # the stand-in's own shell expands these
shows() { printf '#!/bin/sh\nprintf "%%s\\n" "$0" "$@" >>"%s/shown"\n' "$work" >"$bin/$1" && chmod +x "$bin/$1"; }
fails() { printf '#!/bin/sh\necho "cannot open display" >&2\nexit 1\n' >"$bin/$1" && chmod +x "$bin/$1"; }
# Runs the launcher with the stand-ins only on PATH; its status in $code, its stderr in $work/stderr.
start() {
  rm -f "$work/shown" "$work/args" "$work/stderr"
  code=0
  env -i WORK="$work" PATH="$bin" DISPLAY=:99 "$dir/vantrel" one "two words" 2>"$work/stderr" || code=$?
}
expect_shown() { # tool, then lines the notice must hold
  local tool=$1
  shift
  if [ ! -f "$work/shown" ] || [ "$(head -n 1 "$work/shown")" != "$bin/$tool" ]; then
    fail "$case: the notice should be $tool's, shown: $(head -n 1 "$work/shown" 2>/dev/null || echo nothing)"
    return
  fi
  # The prose is broken into lines: compared as one line.
  for line in "$@"; do
    tr '\n' ' ' <"$work/shown" | grep -qF -- "$line" || fail "$case: $tool was not given: $line"
    tr '\n' ' ' <"$work/stderr" | grep -qF -- "$line" || fail "$case: stderr lacks: $line"
  done
  grep -qxF -- "Vantrel cannot start" "$work/shown" || grep -qF -- "--title=Vantrel cannot start" "$work/shown" ||
    fail "$case: the notice has no title"
}

case="a normal run"
echo 0 >"$work/exit"
: >"$work/trace"
shows zenity
start
{ [ "$code" -eq 0 ] && [ ! -f "$work/shown" ]; } || fail "$case: status $code, or a notice shown"
[ "$(cat "$work/args")" = "$dir/vantrel"$'\none\ntwo words' ] || fail "$case: the program's argv[0] and arguments: $(cat "$work/args")"
echo 3 >"$work/exit"
start
[ "$code" -eq 3 ] || fail "the program's status 3 came back as $code"

case="two libraries missing"
echo 127 >"$work/exit"
echo "vantrel.bin: error while loading shared libraries: libfontconfig.so.1: cannot open shared object file" \
  >"$work/loader-line"
printf '\tlinux-vdso.so.1 (0x00007ffd)\n\tlibfontconfig.so.1 => not found\n\tlibX11.so.6 => /usr/lib/x86_64-linux-gnu/libX11.so.6 (0x7f)\n\tlibxkbcommon-x11.so.0 => not found\n\tlibfontconfig.so.1 => not found\n' >"$work/trace"
start
[ "$code" -eq 127 ] || fail "$case: status $code, not the loader's 127"
expect_shown zenity "Vantrel needs libfontconfig.so.1 and libxkbcommon-x11.so.0, which this system lacks." \
  "Debian, Ubuntu:  sudo apt install libfontconfig1 libxkbcommon-x11-0" \
  "Fedora:          sudo dnf install fontconfig libxkbcommon-x11" \
  "Arch:            sudo pacman -S --needed fontconfig libxkbcommon-x11"
grep -qF "error while loading shared libraries" "$work/stderr" || fail "$case: the loader's own line is not on stderr"

case="no zenity, kdialog failing"
rm "$bin/zenity"
fails kdialog
shows xmessage
start
expect_shown xmessage "sudo apt install libfontconfig1 libxkbcommon-x11-0"

case="only a notification service"
rm "$bin/xmessage"
shows notify-send
start
expect_shown notify-send "sudo dnf install fontconfig libxkbcommon-x11"

case="no display"
rm -f "$work/shown" "$work/stderr"
env -i WORK="$work" PATH="$bin" "$dir/vantrel" 2>"$work/stderr" || true
[ ! -f "$work/shown" ] || fail "$case: a notice tool ran without a display"
grep -qF "sudo pacman -S --needed fontconfig libxkbcommon-x11" "$work/stderr" || fail "$case: nothing on stderr"

case="glibc too old"
rm -f "$work/loader-line"
echo 1 >"$work/exit" # the loader's status for a version not found
shows zenity
printf '%s\n' "$dir/vantrel.bin: /lib/x86_64-linux-gnu/libc.so.6: version \`GLIBC_2.34' not found (required by $dir/vantrel.bin)" \
  "$dir/vantrel.bin: /lib/x86_64-linux-gnu/libc.so.6: version \`GLIBC_2.35' not found (required by $dir/vantrel.bin)" \
  >"$work/trace"
start
expect_shown zenity "Vantrel needs the GNU C library (glibc) $newest or later" "Ubuntu 22.04, Debian 12, Fedora 36"
[ "$code" -eq 1 ] || fail "$case: status $code, not the loader's 1"

case="the loader finds nothing missing"
echo 127 >"$work/exit"
printf '\tlibX11.so.6 => /usr/lib/x86_64-linux-gnu/libX11.so.6 (0x7f)\n' >"$work/trace"
start
{ [ "$code" -eq 127 ] && [ ! -f "$work/shown" ]; } || fail "$case: status $code, or a notice shown"

case="the program file missing, its folder with markup"
mv "$dir/vantrel.bin" "$work/program"
start
expect_shown zenity "Unpack the whole archive again"
# zenity reads markup: the & comes as &amp;, plain on stderr.
tr '\n' ' ' <"$work/shown" | grep -qF "missing from the folder $work/jeux &amp; é." || fail "$case: the folder as markup"
tr '\n' ' ' <"$work/stderr" | grep -qF "missing from the folder $work/jeux & é." || fail "$case: the folder on stderr"
mv "$work/program" "$dir/vantrel.bin"

case="a signal to the launcher"
touch "$work/wait"
env -i WORK="$work" PATH="$bin" "$dir/vantrel" 2>/dev/null &
pid=$!
until [ -f "$work/ready" ]; do sleep 0.05; done
kill -TERM "$pid"
code=0
wait "$pid" || code=$?
[ -f "$work/got" ] || fail "$case: SIGTERM did not reach the program"
[ "$code" -eq 0 ] || fail "$case: the program ended with 0, the launcher with $code"

[ "$status" -eq 0 ] && echo "PASS: the launcher starts the program, and names what the loader misses"
exit "$status"
