#!/usr/bin/env bash
# `cmake --install` of the Windows build puts velquarin-drives.exe and its
# manual, as text with Windows line ends, beside the window's program.
# Usage: check-install.sh BUILD_DIR
set -euo pipefail

build=$(cd "${1:?usage: check-install.sh BUILD_DIR}" && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

cmake --install "$build" --prefix "$scratch" >/dev/null
exe=$(find "$scratch" -name velquarin-drives.exe)
manual=$(find "$scratch" -name velquarin-drives.txt)
[ -n "$exe" ] || fail "velquarin-drives.exe is not installed"
if [ -z "$manual" ]; then
    fail "velquarin-drives.txt is not installed"
else
    [ "$(dirname "$exe")" = "$(dirname "$manual")" ] || fail "the manual is not beside the program"
    grep -q $'^NAME\r$' "$manual" || fail "the manual has no NAME line ending in CR LF"
    grep -q -- '--json' "$manual" || fail "the manual does not mention --json"
    ! grep -q $'\b' "$manual" || fail "the manual has overstriking left in it"
    [ "$(grep -c $'\r$' "$manual")" -eq "$(wc -l <"$manual")" ] || fail "a line of the manual ends without CR"
fi

[ "$failures" -eq 0 ] && echo "velquarin-drives.exe and velquarin-drives.txt are installed"
exit $((failures > 0))
