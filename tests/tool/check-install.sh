#!/usr/bin/env bash
# `cmake --install` and, given the folder build-deb.sh filled, the .deb carry
# velquarin-drives and its manual page, and the page reads without a warning.
# Usage: check-install.sh BUILD_DIR [PACKAGE_DIR]
set -euo pipefail

build=$(cd "${1:?usage: check-install.sh BUILD_DIR [PACKAGE_DIR]}" && pwd)
packages=${2:-}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
# shellcheck source=SCRIPTDIR/../e2e/checks.sh
. "$(dirname "$0")/../e2e/checks.sh"
program=bin/velquarin-drives
manual=share/man/man1/velquarin-drives.1.gz

cmake --install "$build" --prefix "$scratch/root" >/dev/null
[ -x "$scratch/root/$program" ] || fail "install tree lacks an executable $program"
[ -f "$scratch/root/$manual" ] || fail "install tree lacks $manual"
if [ -f "$scratch/root/$manual" ]; then
    # The gzip header's time stamp (bytes 4 to 7) stays zero.
    [ "$(od -An -tx1 -j4 -N4 "$scratch/root/$manual" | tr -d ' ')" = 00000000 ] || fail "the page's gzip header has a time"
    warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$scratch/root/$manual" 2>&1 >/dev/null)
    [ -z "$warnings" ] || fail "the manual page has warnings: $warnings"
    page=$(MANWIDTH=80 man -l "$scratch/root/$manual" 2>/dev/null)
    grep -q '^NAME' <<<"$page" || fail "the manual page has no NAME"
    for option in --all --json --help --version 'EXIT STATUS'; do
        grep -q -- "$option" <<<"$page" || fail "the manual page does not mention $option"
    done
fi

if [ -n "$packages" ]; then
    deb=$(find "$packages" -maxdepth 1 -name 'velquarin_*.deb' | head -n 1)
    if [ -z "$deb" ]; then
        fail "$packages holds no velquarin .deb"
    else
        contents=$(dpkg-deb -c "$deb")
        for path in "$program" "$manual"; do
            grep -q " \./usr/$path\$" <<<"$contents" || fail ".deb lacks /usr/$path"
        done
    fi
fi

[ "$failures" -eq 0 ] && echo "velquarin-drives and its manual page are installed${packages:+ and packed}"
exit $((failures > 0))
