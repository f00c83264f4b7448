#!/usr/bin/env bash
# cmake/homepage.cmake, a table of addresses: the homepage the releases name (none for an example
# domain) and the reverse-DNS ids made from it.
# Usage: tests/package/homepage_test.sh
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# shellcheck disable=SC2016 # CMake expands these
printf 'include(%s/cmake/homepage.cmake)\nmessage("[${VANTREL_HOMEPAGE}] ${VANTREL_APP_ID} ${VANTREL_DEVELOPER_ID}")\n' \
  "$root" >"$work/print.cmake"
status=0
while IFS='|' read -r url expected; do
  got=$(cmake -DVANTREL_HOMEPAGE_URL="$url" -P "$work/print.cmake" 2>&1 | grep '^\[')
  [ "$got" = "$expected" ] || { echo "FAIL: '$url' gives '$got', not '$expected'"; status=1; }
done <<'TABLE'
|[] org.example.vantrel org.example
https://example.org/vantrel|[] org.example.vantrel org.example
https://www.example.com/|[] org.example.vantrel org.example
https://vantrel.test/|[] org.example.vantrel org.example
https://github.com/Norvik/Vantrel.git|[https://github.com/Norvik/Vantrel.git] io.github.norvik.vantrel io.github.norvik
https://gitlab.com/norvik/jk2-bots/|[https://gitlab.com/norvik/jk2-bots/] io.gitlab.norvik.jk2_bots io.gitlab.norvik
https://codeberg.org/nor/vantrel|[https://codeberg.org/nor/vantrel] page.codeberg.nor.vantrel page.codeberg.nor
https://norvik.github.io/vantrel/|[https://norvik.github.io/vantrel/] io.github.norvik.vantrel io.github.norvik
https://www.norvik-games.de/vantrel|[https://www.norvik-games.de/vantrel] de.norvik_games.vantrel de.norvik_games
https://3dbots.net|[https://3dbots.net] net._3dbots.vantrel net._3dbots
TABLE
if cmake -DVANTREL_HOMEPAGE_URL=ftp://example.net -P "$work/print.cmake" >/dev/null 2>&1; then
  echo "FAIL: an address that is not http(s) is taken"
  status=1
fi
[ "$status" -eq 0 ] && echo "PASS: homepages and ids as the table says"
exit "$status"
