#!/bin/sh
# Puts Vantrel into your own application menu: the desktop entry into ~/.local/share/applications
# and the icons into ~/.local/share/icons, pointing at this folder. Run it again after moving the
# folder; "--remove" takes the entry and the icons away. Nothing outside your home is touched.
set -eu
here=$(cd "$(dirname "$0")" && pwd -P)
# The entry's id is its file's name in share/applications, the icons' name too.
id=$(cd "$here/share/applications" 2>/dev/null && for f in *.desktop; do echo "${f%.desktop}"; done | head -n 1) || id=""
data=${XDG_DATA_HOME:-$HOME/.local/share}
entry=$data/applications/$id.desktop
sizes="16 32 48 64 128"

refresh() {
  # Menus notice the change on their own; these only speed it up where they are installed.
  if command -v update-desktop-database >/dev/null 2>&1; then
    update-desktop-database -q "$data/applications" 2>/dev/null || true
  fi
  touch "$data/icons/hicolor" 2>/dev/null || true
}

if [ "${1:-}" = "--remove" ]; then
  rm -f "$entry"
  for s in $sizes; do rm -f "$data/icons/hicolor/${s}x$s/apps/$id.png"; done
  refresh
  echo "Removed Vantrel from the menu."
  exit 0
fi

if [ ! -x "$here/vantrel" ] || [ ! -f "$here/share/applications/$id.desktop" ]; then
  echo "install-menu-entry.sh: no program vantrel with its share/applications beside this script in $here" >&2
  exit 1
fi

# Exec takes the path in double quotes with " ` $ \ escaped, then every \ doubled for the file's
# own escaping; % is written %%. TryExec hides the entry once the folder is gone.
exec_path=$(printf '%s' "$here/vantrel" | sed -e 's/[\\"`$]/\\&/g' -e 's/\\/\\\\/g' -e 's/%/%%/g')
plain_path=$(printf '%s' "$here/vantrel" | sed -e 's/\\/\\\\/g')

mkdir -p "$data/applications"
for s in $sizes; do
  mkdir -p "$data/icons/hicolor/${s}x$s/apps"
  cp "$here/share/icons/hicolor/${s}x$s/apps/$id.png" "$data/icons/hicolor/${s}x$s/apps/$id.png"
done
tmp=$entry.tmp.$$
EXEC=$exec_path TRYEXEC=$plain_path awk '
  /^Exec=/ { print "Exec=\"" ENVIRON["EXEC"] "\""; next }
  /^Icon=/ { print; print "TryExec=" ENVIRON["TRYEXEC"]; next }
  { print }' "$here/share/applications/$id.desktop" >"$tmp"
mv "$tmp" "$entry"
refresh
echo "Vantrel is in your menu (Games), starting $here/vantrel"
