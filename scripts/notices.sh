#!/usr/bin/env bash
# Writes NOTICES.txt and licences/ into a release folder: where the exact source of the program and
# of its Qt is, and the licence text of every piece of others' code linked or embedded, from the
# table packaging/third-party.txt, Qt's own qt_attribution.json files and resources/fonts/.
# Usage: scripts/notices.sh linux|windows FOLDER QT_LICENCES HOMEPAGE SOURCE
#   QT_LICENCES: the folder static_qt.sh's qt_licences gives; HOMEPAGE: the project's real address or
#   nothing (cmake/homepage.cmake); SOURCE: the name of the program's source archive (source.sh).
# Text files get the release's line ends (CR LF for Windows). The same inputs give the same bytes.
set -euo pipefail
cd "$(dirname "$0")/.."
release=$1 out=$2 qt=$3/qt6-base homepage=$4 source=$5
qt_version=$(cat "$3/version")
commit=$(git rev-parse HEAD)
[ -z "$(git status --porcelain --untracked-files=no)" ] || commit+=" with changes not committed yet"
version=$(sed -n 's/^project(Vantrel VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
mkdir -p "$out/licences"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The records of packaging/third-party.txt's folders for this release: "folder<TAB>record file", the
# records split into files of $work (the JSON files hold line breaks inside strings, so no parser).
records() {
  local where dir n=0 tag record
  while read -r where dir; do
    case $where in '#'* | '') continue ;; both | "$release") ;; *) continue ;; esac
    n=$((n + 1))
    printf -v tag '%03d' "$n"
    awk -v to="$work/record.$tag." '/^ *"Id":/ {r++} r {print > (to sprintf("%03d", r))}' "$qt/$dir/qt_attribution.json"
    for record in "$work/record.$tag".*; do
      [ ! -f "$record" ] || printf '%s\t%s\n' "$dir" "$record"
    done
  done <packaging/third-party.txt
}
# The FreeType credit's year: the newest in the copyright lines of the parts under its licence (FTL).
freetype_year() {
  grep -l '"LicenseId": *"[^"]*FTL' "$work"/record.* | xargs cat | grep -oE '\b(19|20)[0-9]{2}\b' | sort -n | tail -n 1
}

# One value of a qt_attribution.json record ("Key": "value" on one line).
field() { sed -n "s/^ *\"$1\": *\"\\(.*\\)\",\\{0,1\\} *\$/\\1/p" <<<"$2" | head -n 1 | sed 's/\\"/"/g'; }
records >"$work/list"

{
  echo "Vantrel $version: sources and licences"
  echo
  echo "Vantrel is free software under the GNU General Public License, version 3 or later (LICENSE)."
  echo "Its exact source, commit $commit, is the file"
  echo "$source beside this download (its checksum is in SHA256SUMS there)."
  [ -z "$homepage" ] || echo "The project's home: $homepage"
  echo
  if [ "$release" = linux ]; then
    echo "The program vantrel.bin contains Qt ${qt_version%%+*} (Core, Gui, Widgets, the xcb platform and"
    echo "the JPEG image plugin), linked statically, with the C++ runtime of GCC (GCC Runtime Library"
    echo "Exception). At run time it uses the system's C library, X11 client libraries (libxcb, libX11,"
    echo "libxkbcommon), fontconfig and FreeType, which are not part of this release."
    echo "vantrel, which starts it, is linked statically with musl $(dpkg-query -W -f='${Version}' musl-dev | sed 's/-[^-]*$//')"
    echo "(MIT, licences/musl.txt)."
  else
    echo "The program contains Qt ${qt_version%%+*} (Core, Gui, Widgets, the windows platform and the JPEG"
    echo "image plugin), linked statically, with the C++ runtime of GCC (GCC Runtime Library Exception)"
    echo "and the MinGW-w64 runtime (licences/mingw-w64.txt)."
  fi
  echo "Qt is under the GNU Lesser General Public License, version 3 (licences/LGPL-3.0-only.txt, which"
  echo "builds on licences/GPL-3.0-only.txt). Its exact source is Debian's source package qt6-base,"
  echo "version $qt_version: \`apt-get source qt6-base=$qt_version\` on Debian, or"
  echo "https://snapshot.debian.org/package/qt6-base/${qt_version//+/%2B}/"
  echo "To use a modified Qt, build the program from its source above against it (README.md says how)."
  echo
  echo "This software is based in part on the work of the Independent JPEG Group."
  echo "This software is based in part on the work of the FreeType Team."
  echo "Portions of this software are copyright © $(freetype_year) The FreeType Project"
  echo "(www.freetype.org). All rights reserved."
  echo
  echo "Parts of Qt that come from others, each under its own licence:"
  echo
} >"$out/NOTICES.txt"
cp "$qt/LICENSES/LGPL-3.0-only.txt" "$qt/LICENSES/GPL-3.0-only.txt" "$out/licences/"

while IFS=$'\t' read -r dir record; do
    text=$(cat "$record")
    id=$(field Id "$text")
    files=$(field LicenseFile "$text")
    [ -n "$files" ] || files=$(sed -n 's/^ *"LicenseFiles": *\[\(.*\)\].*/\1/p' <<<"$text" | tr -d '",')
    line="- $(field Name "$text")"
    [ -z "$(field Version "$text")" ] || line+=" $(field Version "$text")"
    licence=$(field LicenseId "$text")
    line+=": ${licence:-$(field License "$text")}"
    names=()
    for f in $files; do
      name=$id-$(basename "$f")
      name=${name%.txt}.txt
      cp "$qt/$dir/$f" "$out/licences/$name"
      names+=("licences/$name")
    done
    [ ${#names[@]} -eq 0 ] || line+=" (${names[*]})"
    printf '%s\n  in qt6-base/%s\n' "$line" "$dir" >>"$out/NOTICES.txt"
done <"$work/list"

if [ "$release" = windows ]; then
  cp /usr/share/doc/mingw-w64-x86-64-dev/copyright "$out/licences/mingw-w64.txt"
else
  cp /usr/share/doc/musl-dev/copyright "$out/licences/musl.txt"
fi
fonts=(resources/fonts/*LICENSE*)
if [ -e "${fonts[0]}" ]; then
  {
    echo
    echo "Fonts embedded in the program, each with its licence:"
    echo
    for f in "${fonts[@]}"; do
      cp "$f" "$out/licences/font-$(basename "$f")"
      echo "- licences/font-$(basename "$f")"
    done
  } >>"$out/NOTICES.txt"
fi
if [ "$release" = windows ]; then
  find "$out/NOTICES.txt" "$out/licences" -type f -exec sed -i 's/\r*$/\r/' {} +
fi
