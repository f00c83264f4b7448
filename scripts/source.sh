#!/usr/bin/env bash
# dist/vantrel-<version>-source.tar.gz: the exact source of the commit the releases are built from,
# which both releases' NOTICES.txt name (git archive of HEAD, one folder vantrel-<version>/). The same
# commit gives the same bytes: git stamps each file with the commit's time, gzip stores no name or
# time. Prints the file's name.
set -euo pipefail
cd "$(dirname "$0")/.."
version=$(sed -n 's/^project(Vantrel VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
name=vantrel-$version-source.tar.gz
if [ -n "$(git status --porcelain --untracked-files=no)" ]; then
  echo "source.sh: $name holds commit $(git rev-parse --short HEAD) without the changes not committed yet" >&2
fi
mkdir -p dist
git archive --format=tar --prefix="vantrel-$version/" HEAD | gzip -9 -n >"dist/$name.tmp"
mv "dist/$name.tmp" "dist/$name"
echo "$name"
