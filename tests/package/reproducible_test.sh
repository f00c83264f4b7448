#!/usr/bin/env bash
# The release archive and the source archive beside it are reproducible: built again from a second
# clone of the same commit, in another folder, at another time and under another umask, they are the
# same bytes as this checkout's.
# Usage: tests/package/reproducible_test.sh   (commit first: the clone sees only committed files)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
first=$root/$(bash "$root/scripts/package.sh" | tail -n 1)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
clone="$work/another clone"
git clone -q --no-hardlinks "$root" "$clone"
git -C "$clone" checkout -q --detach "$(git -C "$root" rev-parse HEAD)"
second=$clone/$( (umask 077 && bash "$clone/scripts/package.sh") | tail -n 1)

# The source archive that comes with it, too.
source=$(basename "$first" -linux-x86_64.tar.gz)-source.tar.gz
cmp "$root/dist/$source" "$clone/dist/$source" || { echo "FAIL: two source archives of one commit differ"; exit 1; }
if cmp "$first" "$second"; then
  echo "PASS: $(basename "$first") and $source are the same from two clones ($(sha256sum <"$first" | cut -c1-16))"
else
  echo "FAIL: two builds of one commit differ; listings:"
  diff <(tar -tvzf "$first") <(tar -tvzf "$second") || true
  exit 1
fi
