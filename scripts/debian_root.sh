#!/usr/bin/env bash
# Clean Debian systems for the test stages that must not see this machine's packages (another Qt,
# a system without Qt). Root only.
# Usage:
#   scripts/debian_root.sh make RELEASE DIR [package...]   a fresh minimal RELEASE (bookworm, trixie)
#       in DIR, with the packages installed (--no-install-recommends)
#   scripts/debian_root.sh run DIR command [arg...]        the command inside DIR, with /proc, /dev
#       and /dev/shm mounted for it and taken away afterwards
#   scripts/debian_root.sh remove DIR                      unmounts what is left and deletes DIR
# The bare system is kept as a tarball outside the clone (XDG_CACHE_HOME, else ~/.cache), so a second
# run skips debootstrap; without the cache it is made again from the mirror this machine uses.
set -euo pipefail
cd "$(dirname "$0")/.."

[ "$(id -u)" -eq 0 ] || { echo "debian_root.sh: needs root (debootstrap, chroot, mount)" >&2; exit 1; }

mirror() {
  # The mirror apt already uses here, so the clean system comes from the same place.
  local uri
  uri=$(grep -rhoE '(URIs:|deb) +https?://[^ ]+/debian/?( |$)' /etc/apt/sources.list /etc/apt/sources.list.d/ \
    2>/dev/null | grep -oE 'https?://[^ ]+' | head -n 1 || true)
  echo "${uri:-http://deb.debian.org/debian}"
}

unmount_all() {
  local dir=$1 m
  # Deepest first.
  while read -r m; do
    umount -l "$m" 2>/dev/null || true
  done < <(awk -v d="$(realpath "$dir")" '$2 ~ "^"d"/" {print $2}' /proc/mounts | sort -r)
}

make_root() {
  local release=$1 dir=$2
  shift 2
  bash scripts/setup.sh debootstrap >/dev/null
  local cache=${XDG_CACHE_HOME:-$HOME/.cache}/vantrel
  local tarball=$cache/debian-$release-minbase.tar
  mkdir -p "$cache" "$dir"
  [ -z "$(ls -A "$dir")" ] || { echo "debian_root.sh: $dir is not empty" >&2; exit 1; }
  if [ ! -s "$tarball" ]; then
    local work
    work=$(mktemp -d -p "$cache" "debian-$release.XXXXXX")
    echo "debootstrap $release from $(mirror) (cached as $tarball)"
    debootstrap --variant=minbase "$release" "$work/root" "$(mirror)" >"$work/log" 2>&1 ||
      { tail -n 30 "$work/log" >&2; rm -rf "$work"; exit 1; }
    rm -rf "$work/root/var/cache/apt/archives/"*.deb
    tar -C "$work/root" -cf "$work/root.tar" .
    mv "$work/root.tar" "$tarball"
    rm -rf "$work"
  fi
  tar -C "$dir" -xf "$tarball"
  cp /etc/resolv.conf "$dir/etc/resolv.conf" 2>/dev/null || true
  if [ $# -gt 0 ]; then
    run_in "$dir" env DEBIAN_FRONTEND=noninteractive apt-get -qq update
    run_in "$dir" env DEBIAN_FRONTEND=noninteractive apt-get -qq install -y --no-install-recommends "$@" \
      >/dev/null
    run_in "$dir" apt-get clean
  fi
}

run_in() {
  local dir=$1
  shift
  mkdir -p "$dir/proc" "$dir/dev" "$dir/tmp"
  mount -t proc proc "$dir/proc"
  mount --rbind /dev "$dir/dev"
  mount --make-rslave "$dir/dev"
  local status=0
  chroot "$dir" "$@" || status=$?
  unmount_all "$dir"
  return "$status"
}

case ${1:-} in
make) shift && make_root "$@" ;;
run) shift && run_in "$@" ;;
remove)
  unmount_all "$2"
  rm -rf --one-file-system "$2"
  ;;
*)
  sed -n '3,11p' "$0" >&2
  exit 2
  ;;
esac
