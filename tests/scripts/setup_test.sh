#!/usr/bin/env bash
# scripts/setup.sh against stand-ins for dpkg-query, id, sudo and apt-get: what it installs, the
# apt-get line it prints when it cannot, and its wait for a held apt lock.
# Usage: setup_test.sh path/to/scripts/setup.sh
# Each case's check is code that expect() evaluates after the run, in single quotes on purpose.
# shellcheck disable=SC2016
set -euo pipefail
setup=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# One case: a fresh folder of commands, the script run with nothing else on PATH.
#   installed: packages dpkg-query reports; uid; sudo: none | refuses | works; locked: apt-get
#   failures on the lock before it succeeds; then the sets asked for.
run_case() {
  local installed=$1 uid=$2 sudo=$3 locked=$4
  shift 4
  rm -rf "${work:?}/bin" "${work:?}/state"
  mkdir -p "$work/bin" "$work/state"
  for tool in grep sort env cat; do ln -s "$(command -v "$tool")" "$work/bin/$tool"; done
  printf '#!/bin/sh\n:\n' >"$work/bin/sleep"
  printf '#!/bin/sh\necho %s\n' "$uid" >"$work/bin/id"
  cat >"$work/bin/dpkg-query" <<STUB
#!/bin/sh
for p in $installed; do [ "\$p" = "\$3" ] && { echo 'install ok installed'; exit 0; }; done
exit 1
STUB
  cat >"$work/bin/apt-get" <<STUB
#!/bin/sh
tries=\$(cat "$work/state/tries" 2>/dev/null || echo 0)
echo \$((tries + 1)) >"$work/state/tries"
if [ "\$tries" -lt $locked ]; then
  echo "E: Could not get lock /var/lib/dpkg/lock-frontend. It is held by process 1 (apt-get)" >&2
  exit 100
fi
echo "apt-get \$*" >>"$work/state/calls"
STUB
  case $sudo in
  refuses) printf '#!/bin/sh\n[ "$1" = -n ] && exit 1\nexit 1\n' >"$work/bin/sudo" ;;
  works) printf '#!/bin/sh\n[ "$1" = -n ] && exit 0\necho sudo >>%s/state/calls\nexec "$@"\n' "$work" >"$work/bin/sudo" ;;
  esac
  chmod +x "$work/bin"/*
  status=0
  output=$(env -i PATH="$work/bin" "$BASH" "$setup" "$@" </dev/null 2>&1) || status=$?
  calls=$(cat "$work/state/calls" 2>/dev/null || true)
}

failures=0
# A description and a condition (evaluated) on $status, $output and $calls.
expect() {
  if eval "$2"; then echo "ok: $1"; else
    echo "FAIL: $1 (status $status)"
    # shellcheck disable=SC2001 # every line's start, which a parameter expansion cannot reach
    sed 's/^/  | /' <<<"$output$calls"
    failures=$((failures + 1))
  fi
}
has() { grep -qF -- "$2" <<<"$1"; }

run_set="g++ cmake ninja-build qt6-base-dev fonts-liberation2 fonts-urw-base35"

run_case "$run_set" 0 none 0
expect "nothing missing: no output, no apt-get" '[ "$status" = 0 ] && [ -z "$output$calls" ]'

run_case "$run_set" 1000 none 0 test
expect "no root, no sudo: the one line with the missing test packages, non-zero" \
  '[ "$status" != 0 ] && [ -z "$calls" ] &&
   has "$output" "apt-get install --no-install-recommends imagemagick libgtest-dev musl-tools x11-utils xauth xdotool xvfb"'

run_case "" 1000 refuses 0
expect "sudo that refuses, no terminal: the line with the run packages only" \
  '[ "$status" != 0 ] && [ -z "$calls" ] && ! has "$output" xvfb &&
   has "$output" "apt-get install --no-install-recommends cmake fonts-liberation2 fonts-urw-base35 g++ ninja-build qt6-base-dev"'

run_case "$run_set" 1000 works 0 test
expect "working sudo: update, then the missing ones installed through it" \
  '[ "$status" = 0 ] && has "$calls" sudo && has "$calls" "DPkg::Lock::Timeout=300 update" &&
   has "$calls" "install -y -qq --no-install-recommends imagemagick libgtest-dev musl-tools x11-utils xauth xdotool xvfb"'

run_case "$run_set" 0 none 3 test
expect "a held apt lock is waited for, then the install goes on" \
  '[ "$status" = 0 ] && has "$output" "holds the apt lock; waiting" && has "$calls" "install -y"'

run_case "$run_set" 0 none 0 tests
expect "an unknown set is refused" '[ "$status" = 2 ] && has "$output" "unknown set '"'"'tests'"'"'"'

[ "$failures" -eq 0 ] || exit 1
echo "PASS: setup.sh"
