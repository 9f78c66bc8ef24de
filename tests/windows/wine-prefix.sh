#!/usr/bin/env bash
# Makes the 32-bit Wine prefix that every test starts from, afresh.
# Usage: wine-prefix.sh DIRECTORY
set -euo pipefail
template=$1
rm -rf "$template"
mkdir -p "$(dirname "$template")"
export WINEPREFIX=$template WINEARCH=win32 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
# Wine's background processes inherit our output: keep them off ctest's pipe.
wineboot -i </dev/null >"$template.log" 2>&1
wineserver -w
test -f "$template/system.reg"
