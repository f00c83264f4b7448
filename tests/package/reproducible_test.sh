#!/usr/bin/env bash
# The release archive is reproducible: built again from a second clone of the same commit, in
# another folder, at another time and under another umask, it is the same bytes as this checkout's.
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

if cmp "$first" "$second"; then
  echo "PASS: $(basename "$first") is the same from two clones ($(sha256sum <"$first" | cut -c1-16))"
else
  echo "FAIL: two builds of one commit differ; listings:"
  diff <(tar -tvzf "$first") <(tar -tvzf "$second") || true
  exit 1
fi
