#!/usr/bin/env bash
# `cmake --install` of the Windows build puts velquarin-drives.exe and its
# manual, a text for Windows users with Windows line ends, beside the window's
# program.
# Usage: check-install.sh BUILD_DIR
set -euo pipefail

build=$(cd "${1:?usage: check-install.sh BUILD_DIR}" && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
# shellcheck source=SCRIPTDIR/../../e2e/checks.sh
. "$(dirname "$0")/../../e2e/checks.sh"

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
    # Written for Windows, for Notepad and a Command Prompt of 80 columns.
    text=$(tr -d '\r' <"$manual")
    long=$(awk 'length($0) > 80' <<<"$text")
    [ -z "$long" ] || fail "lines of more than 80 columns:"$'\n'"$long"
    hyphenated=$(grep -E '[[:alpha:]]-$' <<<"$text" || true)
    [ -z "$hyphenated" ] || fail "words hyphenated at line ends:"$'\n'"$hyphenated"
    for linux in /dev/ FSTYPE MOUNTPOINT 'mount table' findmnt lsblk statfs 'Error 2'; do
        ! grep -qF -- "$linux" <<<"$text" || fail "the manual speaks of Linux: $linux"
    done
    grep -qF 'C:\Velquarin>velquarin-drives' <<<"$text" || fail "the manual has no example in a Command Prompt"
    grep -qF 'Error 0x80070005: Access denied.' <<<"$text" || fail "the manual shows no Windows error"
    statuses=$(sed -n '/^EXIT STATUS$/,/^[A-Z]/p' <<<"$text" | { grep -Eo '^    [0-9]+ ' || true; } | tr -d ' ' | tr '\n' ' ')
    [ "$statuses" = "0 1 2 3 " ] || fail "the manual's exit statuses are '$statuses', not 0, 1, 2 and 3"
    # The exit statuses as the README and velquarin-drives(1) give them.
    tr -s ' \n' '  ' <<<"$text" | grep -qF "A LETTER's failure gives 1, with or without --json" \
        || fail "the manual does not say that a LETTER's failure gives 1"
fi

[ "$failures" -eq 0 ] && echo "velquarin-drives.exe and velquarin-drives.txt are installed"
exit $((failures > 0))
