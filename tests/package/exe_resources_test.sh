#!/usr/bin/env bash
# What vantrel.exe tells Windows and Explorer, read back from its resources with windres: a manifest
# for Windows 10 and 11 that runs as the user, aware of long paths and of each monitor's DPI (v2);
# a version resource whose company is the author and whose copyright is a copyright line.
# Usage: exe_resources_test.sh path/to/vantrel.exe path/to/windres
set -euo pipefail
exe=$1
windres=$2
rc=$("$windres" -i "$exe" -J coff -O rc)
status=0
expect() {
  if grep -qE -- "$2" <<<"$rc"; then
    echo "ok: $1"
  else
    echo "FAIL: $1 (no match for $2)"
    status=1
  fi
}
expect "a manifest resource" '^1 24 '
expect "its assembly" '"<assembly xmlns=""urn:schemas-microsoft-com:asm.v1"" manifestVersion=""1.0"">'
expect "Windows 10 and 11 supported" 'supportedOS Id=""\{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a\}""'
expect "runs as the user" 'requestedExecutionLevel level=""asInvoker""'
expect "long paths" '>true</longPathAware>'
expect "per-monitor DPI aware, v2" '>PerMonitorV2</dpiAwareness>'
expect "per-monitor DPI aware before Windows 10 1607" '>true/pm</dpiAware>'
expect "the company" 'VALUE "CompanyName", "[^"]+"'
expect "a copyright line" 'VALUE "LegalCopyright", "Copyright \(C\) [0-9]{4}(-[0-9]{4})? [^"]+"'
expect "the version" 'VALUE "FileVersion", "[0-9]+\.[0-9]+"'
[ "$status" -eq 0 ] && echo "PASS: $exe carries its manifest and version resource"
exit "$status"
