#!/usr/bin/env bash
# notices_test.sh catches each licence condition a release can lose: the release is unpacked once,
# passes, then for each condition a copy without it must fail with the message that names it.
# Usage: tests/package/notices_conditions_test.sh vantrel-<version>-linux-x86_64.tar.gz | ...-windows-x86_64.zip
#   (with its source archive and SHA256SUMS beside it, as the release scripts leave them)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
archive=$(realpath "$1")
dist=$(dirname "$archive")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/release"
case $archive in
*.zip) unzip -q "$archive" -d "$work/release" ;;
*) tar -xzf "$archive" -C "$work/release" ;;
esac
name=$(ls "$work/release")
source=$(grep -oE "vantrel-[0-9.]+-source\.tar\.gz" "$work/release/$name/NOTICES.txt" | head -n 1)
mkdir "$work/dist"
cp "$dist/SHA256SUMS" "$dist/$source" "$work/dist/"
bash "$here/notices_test.sh" --unpacked "$work/release/$name" "$work/dist" >/dev/null ||
  { echo "FAIL: the release as built does not pass notices_test.sh"; exit 1; }

status=0
# case NAME, the message notices_test.sh must print, then the change to the copy (run in it, with
# $dist the copy of the downloads' folder).
case_() {
  local title=$1 message=$2 change=$3 copy=$work/case out
  rm -rf "$copy"
  mkdir -p "$copy"
  cp -a "$work/release/$name" "$copy/$name"
  cp -a "$work/dist" "$copy/dist"
  (cd "$copy/$name" && dist=$copy/dist && eval "$change")
  if out=$(bash "$here/notices_test.sh" --unpacked "$copy/$name" "$copy/dist"); then
    echo "FAIL: without $title, notices_test.sh passes"
    status=1
  elif ! grep -qF -- "$message" <<<"$out"; then
    echo "FAIL: without $title, notices_test.sh fails but does not say \"$message\":"
    echo "${out//$'\n'/$'\n'  }"
    status=1
  else
    echo "without $title: $(grep -F -- "$message" <<<"$out" | head -n 1)"
  fi
}
# Removes every line holding the text (case-blind), with whatever CR the line ends in.
# shellcheck disable=SC2317 # run by case_'s eval
drop() { grep -viF -- "$1" "$2" >"$2.new" || true; mv "$2.new" "$2"; }

case_ "the IJG sentence in NOTICES.txt" "NOTICES.txt lacks the IJG sentence" 'drop "Independent JPEG Group." NOTICES.txt'
case_ "the IJG sentence in README.txt" "README.txt lacks the IJG sentence" 'drop "Independent JPEG" README.txt'
case_ "the FreeType credit" "lacks the FreeType Team credit" 'drop "work of the FreeType Team" NOTICES.txt'
case_ "the source archive's name" "does not name the source archive" 'sed -i "s/vantrel-[0-9.]*-source\.tar\.gz/the source archive/" NOTICES.txt'
# shellcheck disable=SC2016 # $dist is case_'s
case_ "the source archive" "is not beside the release" 'rm "$dist/'"$source"'"'
# shellcheck disable=SC2016 # $dist is case_'s
case_ "the source archive's checksum" "SHA256SUMS does not hold the checksum" 'drop "'"$source"'" "$dist/SHA256SUMS"'
case_ "the source of the commit named" "holds commit" 'sed -i "s/commit [0-9a-f]\{40\}/commit 0123456789012345678901234567890123456789/" NOTICES.txt'
case_ "a real address" "names an example address" 'sed -i "1a The project'"'"'s home: https://example.org/vantrel" NOTICES.txt'
case_ "the GPL's text" "LICENSE is not the GPL's text" 'echo "All rights reserved." >LICENSE'
case_ "Qt's source" "does not name Debian's qt6-base" 'drop "apt-get source" NOTICES.txt'
case_ "the way to a modified Qt" "does not say how to use a modified Qt" 'drop "To use a modified Qt" NOTICES.txt'
case_ "the LGPL's text" "licences/LGPL-3.0-only.txt is not there" 'rm licences/LGPL-3.0-only.txt'
case_ "a part's licence text" "licence files named and present differ" 'rm licences/zlib-LICENSE.txt'
case_ "a part's name" "does not mention PCRE2" 'drop "PCRE2" NOTICES.txt'
case_ "a font's licence" "the font licence" 'rm licences/font-*LiberationSans*'
if [ -f "$work/release/$name/vantrel.exe" ]; then
  case_ "MinGW-w64's licence" "MinGW-w64 runtime's licence" 'drop "mingw-w64.txt" NOTICES.txt'
else
  case_ "musl's licence" "lacks musl's licence" 'echo >licences/musl.txt'
fi
[ "$status" -eq 0 ] && echo "PASS: notices_test.sh fails without each condition of $(basename "$archive")'s licences"
exit "$status"
