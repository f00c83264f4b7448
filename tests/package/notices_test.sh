#!/usr/bin/env bash
# A release fit to publish: NOTICES.txt names the program's commit and the Debian source of its Qt,
# Qt's LGPL and the licence of each library the releases are known to contain are there, every
# licence file it names is in licences/ and every file in licences/ is named, and each font licence
# of resources/fonts/ came along.
# Usage: tests/package/notices_test.sh vantrel-<version>-linux-x86_64.tar.gz | ...-windows-x86_64.zip
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
case $1 in
*.zip) unzip -q "$1" -d "$work" ;;
*) tar -xzf "$1" -C "$work" ;;
esac
dir=$(find "$work" -mindepth 1 -maxdepth 1 -type d)
notices=$(tr -d '\r' <"$dir/NOTICES.txt")
status=0
fail() { echo "FAIL: $*"; status=1; }

grep -qE "commit [0-9a-f]{40}" <<<"$notices" || fail "NOTICES.txt names no commit of the program's source"
qt=$(dpkg-query -W -f='${source:Version}' qt6-base-dev)
grep -qF "apt-get source qt6-base=$qt" <<<"$notices" || fail "NOTICES.txt does not name Debian's qt6-base $qt"
for expected in "licences/LGPL-3.0-only.txt" "Freetype 2" "HarfBuzz-NG" "LibPNG" "LibJPEG-turbo" \
  "Data Compression Library (zlib)" "PCRE2" "Conversion Routines for IEEE Doubles"; do
  grep -qF "$expected" <<<"$notices" || fail "NOTICES.txt does not mention $expected"
done
named=$(grep -oE 'licences/[^ ,)]+' <<<"$notices" | sort -u)
present=$(cd "$dir" && find licences -type f | sort)
[ "$named" = "$present" ] || {
  fail "licence files named and present differ:"
  diff <(echo "$named") <(echo "$present") || true
}
for f in "$root"/resources/fonts/*LICENSE*; do
  [ -e "$f" ] || continue
  cmp -s <(tr -d '\r' <"$f") <(tr -d '\r' <"$dir/licences/font-$(basename "$f")") ||
    fail "the font licence $(basename "$f") is not in licences/"
done
[ "$status" -eq 0 ] && echo "PASS: $(basename "$1") carries its notices and $(wc -l <<<"$present") licence files"
exit "$status"
