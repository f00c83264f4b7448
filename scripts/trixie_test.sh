#!/usr/bin/env bash
# Every test again on the newest Qt: a clean Debian 13 (trixie) system is laid out (a minimal
# debootstrap, scripts/debian_root.sh), the clone's files are copied into it, and the README's test
# command runs there as on a fresh machine: it installs its own packages and builds with that system's
# gcc 14 and Qt 6.8, warnings as errors; window tests and the real-window test included. The system
# is deleted afterwards. Root only.
# Usage: scripts/trixie_test.sh [extra cmake args...]   (-DVANTREL_WERROR=ON is always passed)
set -euo pipefail
cd "$(dirname "$0")/.."

[ "$(id -u)" -eq 0 ] || { echo "trixie_test.sh: needs root (scripts/debian_root.sh)" >&2; exit 1; }

bash scripts/setup.sh trixie
echo "== Debian 13 (trixie): scripts/test.sh in a clean system"
start=$SECONDS
root=$(mktemp -d -p "${TMPDIR:-/var/tmp}" vantrel-trixie.XXXXXX)
trap 'bash scripts/debian_root.sh remove "$root"' EXIT
bash scripts/debian_root.sh make trixie "$root"
made=$SECONDS

# The files of the clone as they are (tracked and new ones, nothing ignored: no build folder).
mkdir "$root/src"
git ls-files -z --cached --others --exclude-standard |
  tar --null --ignore-failed-read -T - -cf - | tar -C "$root/src" -xf -

# The system's X servers (xvfb-run -a in its tests) see only its own lock files, yet share this
# machine's socket names: they start at a block of display numbers that no X server here uses and
# that this machine's xvfb-run -a (counting up from 99) does not reach, every lower number marked
# taken inside the system.
in_use=" $({ grep -o '@/tmp/.X11-unix/X[0-9]*' /proc/net/unix || true; } | sed 's/.*X//' | tr '\n' ' ')"
in_use+="$(find /tmp -maxdepth 1 -name '.X*-lock' | sed 's/.*\.X\([0-9]*\)-lock$/\1/' | tr '\n' ' ')"
block_free() {
  local n
  for ((n = $1; n < $1 + 100; n++)); do
    case $in_use in *" $n "*) return 1 ;; esac
  done
}
first=1000
until block_free "$first"; do first=$((first + 100)); done
for ((n = 99; n < first; n++)); do : >"$root/tmp/.X$n-lock"; done

# Nothing of this machine's environment goes in but a proxy apt may need: the clean system's own
# paths and a plain locale.
keep=()
for v in http_proxy https_proxy no_proxy HTTP_PROXY HTTPS_PROXY NO_PROXY; do
  [ -z "${!v:-}" ] || keep+=("$v=${!v}")
done
bash scripts/debian_root.sh run "$root" env -i HOME=/root LANG=C.UTF-8 "${keep[@]}" \
  PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
  bash -c 'cd /src && bash scripts/test.sh build -DVANTREL_WERROR=ON "$@" &&
    echo "tested with g++ $(g++ -dumpfullversion) and Qt $(dpkg-query -W qt6-base-dev | cut -f 2)" \
      "on Debian $(cat /etc/debian_version)"' trixie_test "$@"
echo "trixie stage: $((made - start)) s to lay out the system, $((SECONDS - made)) s for scripts/test.sh"
