#!/usr/bin/env bash
# Installs the build into a scratch prefix, stripped and under a strict umask,
# as a user would install it, and checks what arrives: the program, desktop
# entry, icons, metainfo and manual page, each valid and with the project's
# version, and files whose modes do not depend on the umask (folders that
# installing creates follow it; the .deb's do not).
# The manual page tells what the README tells.
# Usage: check-install.sh BUILD_DIR VERSION README
set -euo pipefail

usage="usage: check-install.sh BUILD_DIR VERSION README"
build=$(cd "${1:?$usage}" && pwd)
version=${2:?$usage}
readme=${3:?$usage}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
id=com.tolbrena.velquarin
# shellcheck source=SCRIPTDIR/../e2e/checks.sh
. "$(dirname "$0")/../e2e/checks.sh"

expected=(
    bin/velquarin
    share/applications/$id.desktop
    share/icons/hicolor/{16x16,24x24,32x32,48x48,64x64,128x128,256x256}/apps/$id.png
    share/metainfo/$id.metainfo.xml
    share/man/man1/velquarin.1.gz
)

root=$scratch/root
(umask 077 && cmake --install "$build" --prefix "$root" --strip >/dev/null)
for path in "${expected[@]}"; do
    [ -f "$root/$path" ] || fail "install tree lacks $path"
done
[ -x "$root/bin/velquarin" ] || fail "bin/velquarin is not executable"

# The programs rwxr-xr-x, every other file rw-r--r--.
while read -r mode path; do
    want=644
    [[ $path == bin/* ]] && want=755
    [ "$mode" = "$want" ] || fail "$path has mode $mode, not $want, under umask 077"
done < <(cd "$root" && find . -type f -printf '%m %P\n')

for size in 16 24 32 48 64 128 256; do
    file -b "$root/share/icons/hicolor/${size}x$size/apps/$id.png" \
        | grep -q "PNG image data, $size x $size, 8-bit/color RGBA" || fail "the $size px icon is not an RGBA PNG of that size"
done

desktop-file-validate "$root/share/applications/$id.desktop" || fail "desktop entry invalid"
grep -qx 'Exec=velquarin' "$root/share/applications/$id.desktop" || fail "desktop entry runs something else"

# --no-net: the homepage and screenshot are not fetched from a test. The
# metainfo names the developer in the form this release's AppStream reads,
# and it reports nothing at all, not even a pedantic note.
metainfo=$root/share/metainfo/$id.metainfo.xml
report=$(appstreamcli validate --pedantic --no-net --no-color "$metainfo" 2>&1) || fail "metainfo invalid"
issues=$(grep -E '^[EWIP]: ' <<<"$report" || true)
[ -z "$issues" ] || fail "appstreamcli reports: $issues"
grep -q "<release version=\"$version\" date=\"[0-9-]*\">" "$metainfo" || fail "metainfo's release is not $version"
grep -q '<image type="source"[^>]*>https://[^<]*/screenshot.png</image>' "$metainfo" || fail "metainfo has no screenshot"
tr -d '\n' <"$metainfo" | grep -Eq '<developer id="[^"]*"> *<name>Tolbrena</name>|<developer_name>Tolbrena</developer_name>' \
    || fail "metainfo names no developer"
for binary in velquarin velquarin-drives; do
    grep -q "<binary>$binary</binary>" "$metainfo" || fail "metainfo does not provide $binary"
done

manual=$scratch/velquarin.1
gzip -dc "$root/share/man/man1/velquarin.1.gz" >"$manual"
grep -q "^\.TH VELQUARIN 1 \"[0-9-]*\" \"Velquarin 2000 $version\"" "$manual" || fail "manual page is not for version $version"
for section in NAME SYNOPSIS DESCRIPTION "EXIT STATUS" ENVIRONMENT; do
    grep -qx "\.SH $section" "$manual" || fail "manual page has no $section section"
done
grep -q QT_SCALE_FACTOR "$manual" || fail "manual page does not mention QT_SCALE_FACTOR"
warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$manual" 2>&1 >/dev/null) || fail "man cannot format the manual page"
[ -z "$warnings" ] || fail "groff warns about the manual page: $warnings"
# section NAME: the page's source lines of that section.
section() { awk -v name=".SH $1" '$0 == name { on = 1; next } on && /^\.SH / { exit } on' "$manual"; }
section "SEE ALSO" | grep -qx '\.BR velquarin-drives (1),\?' || fail "manual page does not refer to velquarin-drives(1)"
section "EXIT STATUS" | tr '\n' ' ' | grep -q 'the photograph built into the program could not be decoded' \
    || fail "manual page's exit status leaves out the photograph that does not decode"
# When the numbers are read, in the same words: the page's paragraph and the
# README's point, each joined into one line.
when_manual=$(awk '/^The numbers are read afresh/ { on = 1 } on && /^\./ { exit } on' "$manual" | paste -sd ' ')
when_readme=$(awk 'on && (/^- / || /^$/) { exit } /^- The numbers are read afresh/ { on = 1; sub(/^- /, "") }
    on { sub(/^ +/, ""); print }' "$readme" | paste -sd ' ')
[ -n "$when_manual" ] && [ "$when_manual" = "$when_readme" ] \
    || fail "manual page and README differ on when the numbers are read: '$when_manual' / '$when_readme'"

[ "$failures" -eq 0 ] && echo "install tree complete"
exit $((failures > 0))
