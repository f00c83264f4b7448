#!/usr/bin/env bash
# README.md and README.txt give the one install line per distribution for the system libraries the
# Linux release needs (packaging/linux/system-libraries.txt, package-names.txt), package for
# package, as the launcher's notice gives them for the ones missing.
# Usage: tests/package/readme_test.sh
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
debian=$(awk '!/^#/ && NF && $1 != "libc6" && !seen[$1]++ {print $1}' "$root/packaging/linux/system-libraries.txt")
# Column 2 (Fedora) or 3 (Arch) of package-names.txt for each Debian package, each name once.
other() {
  local p
  for p in $debian; do awk -v p="$p" -v c="$1" '$1 == p {print $c}' "$root/packaging/linux/package-names.txt"; done |
    awk '!seen[$0]++' | paste -sd ' '
}
lines=("sudo apt install $(paste -sd ' ' <<<"$debian")" "sudo dnf install $(other 2)" "sudo pacman -S --needed $(other 3)")
status=0
for readme in README.md README.txt; do
  # Commands continued with a backslash, joined into one line each.
  joined=$(tr -d '\r' <"$root/$readme" | sed -e ':a' -e '/\\$/N; s/\\\n *//; ta')
  for line in "${lines[@]}"; do
    grep -qF -- "$line" <<<"$joined" || { echo "FAIL: $readme lacks the line: $line"; status=1; }
  done
done
[ "$status" -eq 0 ] && echo "PASS: both READMEs give the install line of each distribution for all $(wc -w <<<"$debian") packages"
exit "$status"
