#!/usr/bin/env bash
# Every ELF file of the Linux archive needs no glibc symbol newer than 2.35 and no library but the
# system's of packaging/linux/system-libraries.txt and the archive's own. Lists each file with
# what it needs.
# Usage: tests/package/elf_test.sh vantrel-<version>-linux-x86_64.tar.gz
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
newest=2.35
allowed=$(awk '!/^#/ && NF {print $2}' "$root/packaging/linux/system-libraries.txt")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
tar -xzf "$1" -C "$work"

status=0 count=0
while IFS= read -r -d '' f; do
  [ "$(head -c 4 "$f" | od -An -c | tr -d ' ')" = '177ELF' ] || continue
  count=$((count + 1))
  rel=${f#"$work"/}
  headers=$(objdump -p "$f")
  needed=$(awk '$1 == "NEEDED" {print $2}' <<<"$headers")
  # (None at all in the static launcher.)
  glibc=$({ grep -oE '\bGLIBC_[0-9]+(\.[0-9]+)+' <<<"$headers" || true; } | sed 's/GLIBC_//' | sort -uV | tail -n 1)
  echo "$rel: glibc ${glibc:-none}; needs $(tr '\n' ' ' <<<"$needed")"
  if [ -n "$glibc" ] && [ "$(printf '%s\n' "$glibc" "$newest" | sort -V | tail -n 1)" != "$newest" ]; then
    echo "FAIL: $rel needs glibc $glibc, newer than $newest:"
    objdump -T "$f" | grep -E "GLIBC_$glibc\b" | sed 's/^/  /'
    status=1
  fi
  for lib in $needed; do
    grep -qxF "$lib" <<<"$allowed" && continue
    [ -n "$(find "$work" -name "$lib" -print -quit)" ] && continue
    echo "FAIL: $rel needs $lib, which is neither the system's (system-libraries.txt) nor in the archive"
    status=1
  done
done < <(find "$work" -type f -print0 | sort -z)
[ "$count" -gt 0 ] || { echo "FAIL: no ELF file in $1"; exit 1; }
[ "$status" -eq 0 ] && echo "PASS: $count ELF file(s) need glibc $newest at most and only the listed system libraries"
exit "$status"
