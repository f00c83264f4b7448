#!/usr/bin/env bash
# A release fit to publish: it meets the conditions of the licences of what it holds.
# - GPL-3.0 (the program): LICENSE is its text; NOTICES.txt names the commit and the source archive,
#   which lies beside the release, listed in SHA256SUMS with its checksum, and holds that commit; no
#   address of a domain reserved for examples stands where the source would be.
# - LGPL-3.0 (Qt, linked statically): its text with the GPL's, the exact Debian source of the Qt and
#   how to relink the program against a modified Qt.
# - libjpeg-turbo (IJG licence): NOTICES.txt and README.txt say "This software is based in part on
#   the work of the Independent JPEG Group."
# - FreeType (FTL: Qt's rasterizer in both, all of FreeType in the Windows one): NOTICES.txt says the
#   software is based in part on the work of the FreeType Team.
# - Every other part (BSD, MIT, zlib, Unicode, ICC...): its licence text, as NOTICES.txt names it;
#   every licence file named is in licences/ and every file there is named; musl's licence for the
#   Linux launcher, MinGW-w64's for the Windows runtime, and each font licence of resources/fonts/.
# Usage: tests/package/notices_test.sh vantrel-<version>-linux-x86_64.tar.gz | ...-windows-x86_64.zip
#        tests/package/notices_test.sh --unpacked FOLDER DIST   (the release unpacked, the folder of
#        its downloads: notices_conditions_test.sh)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
if [ "$1" = --unpacked ]; then
  dir=$2 dist=$3 label=$(basename "$2")
else
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  case $1 in
  *.zip) unzip -q "$1" -d "$work" ;;
  *) tar -xzf "$1" -C "$work" ;;
  esac
  dir=$(find "$work" -mindepth 1 -maxdepth 1 -type d) dist=$(dirname "$1") label=$(basename "$1")
fi
notices=$(tr -d '\r' <"$dir/NOTICES.txt")
readme=$(tr -d '\r' <"$dir/README.txt")
# One line: the sentences a licence asks for may be wrapped.
flat=$(tr '\n' ' ' <<<"$notices" | tr -s ' ')
status=0
fail() { echo "FAIL: $*"; status=1; }

# The program's own source.
cmp -s <(tr -d '\r' <"$dir/LICENSE") "$root/LICENSE" || fail "LICENSE is not the GPL's text"
commit=$(grep -oE "commit [0-9a-f]{40}" <<<"$notices" | head -n 1 | cut -d' ' -f2 || true)
[ -n "$commit" ] || fail "NOTICES.txt names no commit of the program's source"
source=$(grep -oE "vantrel-[0-9.]+-source\.tar\.gz" <<<"$notices" | head -n 1 || true)
if [ -z "$source" ]; then
  fail "NOTICES.txt does not name the source archive vantrel-<version>-source.tar.gz"
elif [ ! -f "$dist/$source" ]; then
  fail "the source archive $source is not beside the release"
else
  listed=$(awk -v f="$source" '$2 == f {print $1}' "$dist/SHA256SUMS" 2>/dev/null || true)
  [ "$listed" = "$(sha256sum <"$dist/$source" | cut -d' ' -f1)" ] ||
    fail "SHA256SUMS does not hold the checksum of $source"
  held=$(gzip -dc "$dist/$source" | git get-tar-commit-id 2>/dev/null || true)
  [ -z "$commit" ] || [ "$held" = "$commit" ] || fail "$source holds commit ${held:-none}, NOTICES.txt names $commit"
fi
if grep -qiE "https?://([a-z0-9-]+\.)*(example\.(org|com|net)|example|invalid|test)(/|\s|$)" <<<"$notices"; then
  fail "NOTICES.txt names an example address as the project's"
fi

# Qt, linked statically.
qt=$(dpkg-query -W -f='${source:Version}' qt6-base-dev)
grep -qF "apt-get source qt6-base=$qt" <<<"$notices" || fail "NOTICES.txt does not name Debian's qt6-base $qt"
grep -qF "To use a modified Qt, build the program from its source above against it" <<<"$notices" ||
  fail "NOTICES.txt does not say how to use a modified Qt"
for f in LGPL-3.0-only GPL-3.0-only; do
  grep -qF "licences/$f.txt" <<<"$notices" || fail "NOTICES.txt does not name licences/$f.txt"
  grep -q "GNU" "$dir/licences/$f.txt" 2>/dev/null || fail "licences/$f.txt is not there"
done

# Credits that licences ask the documentation for.
ijg="This software is based in part on the work of the Independent JPEG Group."
grep -qF "$ijg" <<<"$flat" || fail "NOTICES.txt lacks the IJG sentence: $ijg"
grep -qF "$ijg" <<<"$(tr '\n' ' ' <<<"$readme" | tr -s ' ')" || fail "README.txt lacks the IJG sentence: $ijg"
if grep -qE "FTL" <<<"$notices"; then
  grep -qF "This software is based in part on the work of the FreeType Team." <<<"$flat" ||
    fail "NOTICES.txt lacks the FreeType Team credit its licence (FTL) asks for"
fi

# Each part and its licence text.
for expected in "Freetype 2" "HarfBuzz-NG" "LibPNG" "LibJPEG-turbo" "Data Compression Library (zlib)" "PCRE2" \
  "Conversion Routines for IEEE Doubles"; do
  grep -qF "$expected" <<<"$notices" || fail "NOTICES.txt does not mention $expected"
done
if [ -f "$dir/vantrel.exe" ]; then
  grep -qF "licences/mingw-w64.txt" <<<"$notices" || fail "NOTICES.txt does not name the MinGW-w64 runtime's licence"
else
  if ! grep -qF "musl" <<<"$notices" || ! grep -qF "licences/musl.txt" <<<"$notices"; then
    fail "NOTICES.txt does not name musl, which the launcher holds, with its licence"
  fi
  grep -qF "Permission is hereby granted" "$dir/licences/musl.txt" 2>/dev/null || fail "licences/musl.txt lacks musl's licence"
fi
named=$(grep -oE 'licences/[^ ,)]+' <<<"$notices" | sed 's/\.$//' | sort -u)
present=$(cd "$dir" && find licences -type f | sort)
[ "$named" = "$present" ] || {
  fail "licence files named and present differ:"
  diff <(echo "$named") <(echo "$present") || true
}
for f in $present; do
  [ -s "$dir/$f" ] || fail "$f is empty"
done
for f in "$root"/resources/fonts/*LICENSE*; do
  [ -e "$f" ] || continue
  cmp -s <(tr -d '\r' <"$f") <(tr -d '\r' 2>/dev/null <"$dir/licences/font-$(basename "$f")") ||
    fail "the font licence $(basename "$f") is not in licences/"
done
[ "$status" -eq 0 ] && echo "PASS: $label meets its licences' conditions ($(wc -l <<<"$present") licence files, source $source)"
exit "$status"
