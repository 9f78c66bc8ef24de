#!/usr/bin/env bash
# Installs the build into a scratch prefix, stripped and under a strict umask,
# as a user would install it, and checks what arrives: the program, desktop
# entry, icons, metainfo and manual pages, each valid and with the project's
# version, and files whose modes do not depend on the umask (folders that
# installing creates follow it; the .deb's do not).
# The manual pages read cleanly at 80 columns and tell what the README tells.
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
    bin/velquarin-drives
    share/applications/$id.desktop
    share/icons/hicolor/{16x16,24x24,32x32,48x48,64x64,128x128,256x256}/apps/$id.png
    share/metainfo/$id.metainfo.xml
    share/man/man1/velquarin.1.gz
    share/man/man1/velquarin-drives.1.gz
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

# render PAGE: the page as man shows it in a terminal of 80 columns.
render() { LC_ALL=C.UTF-8 MANWIDTH=80 man -E UTF-8 -l "$1" 2>/dev/null | LC_ALL=C.UTF-8 col -bx; }
# broken_code_words: the words of a rendered page that are broken across two
# lines, at groff's hyphen or at a hyphen of their own, and are not plain
# words: a command, option, key or name must be read and copied whole.
broken_code_words() {
    awk '
        function word(text) { gsub(/^[("“]+|[),.;:"”]+$/, "", text); return text }
        broken != "" { first = $1; joined = word(broken first)
            plain = joined; sub(/‐/, "", plain)
            if (plain !~ /^[A-Z]?[a-z]+(\047s?)?$/) print joined; broken = "" }
        /[^ ](-|‐)$/ { broken = $NF }'
}
# section NAME: the rendered page's lines of that section, without the heading.
rendered_section() { awk -v name="$1" '$0 == name { on = 1; next } on && /^[A-Z]/ { exit } on'; }

for page in velquarin velquarin-drives; do
    manual=$scratch/$page.1
    gzip -dc "$root/share/man/man1/$page.1.gz" >"$manual"
    title=$(tr a-z- A-Z- <<<"$page")
    grep -q "^\.TH $title 1 \"[0-9-]*\" \"Velquarin 2000 $version\"" "$manual" || fail "$page(1) is not for version $version"
    for section in NAME SYNOPSIS DESCRIPTION "EXIT STATUS" "SEE ALSO"; do
        grep -qx "\.SH \"\?$section\"\?" "$manual" || fail "$page(1) has no $section section"
    done
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$manual" 2>&1 >/dev/null) || fail "man cannot format $page(1)"
    [ -z "$warnings" ] || fail "groff warns about $page(1): $warnings"
    broken=$(render "$manual" | broken_code_words)
    [ -z "$broken" ] || fail "$page(1) breaks code words across lines at 80 columns:"$'\n'"$broken"
    long=$(render "$manual" | perl -CSD -ne 'print if length > 81')
    [ -z "$long" ] || fail "$page(1) has lines wider than 80 columns:"$'\n'"$long"
done

manual=$scratch/velquarin.1
for section in ENVIRONMENT NOTES; do
    grep -qx "\.SH $section" "$manual" || fail "velquarin(1) has no $section section"
done
# section NAME: the page's source lines of that section.
section() { awk -v name=".SH $1" '$0 == name { on = 1; next } on && /^\.SH / { exit } on' "$manual"; }
section "SEE ALSO" | grep -qx '\.BR velquarin-drives (1),\?' || fail "manual page does not refer to velquarin-drives(1)"
exit_status=$(render "$manual" | rendered_section "EXIT STATUS" | tr -s ' \n' '  ')
for failure in 'the photograph built into the program could not be decoded' 'Error 12: Cannot allocate memory' \
    'does not answer within 10 seconds' 'XDG_RUNTIME_DIR' 'qt6-wayland'; do
    grep -qF "$failure" <<<"$exit_status" || fail "velquarin(1)'s exit status leaves out: $failure"
done
notes=$(render "$manual" | rendered_section NOTES | tr -s ' \n' '  ')
for note in 'Serial number of drive C' 'Velquarin 2000 product photograph' QT_SCALE_FACTOR QT_FONT_DPI Xft.dpi \
    'Window managers' Wayland 'Screen readers'; do
    grep -qF "$note" <<<"$notes" || fail "velquarin(1)'s NOTES leave out: $note"
done
# When the numbers are read, in the same words: the page's paragraph and the
# README's point, each joined into one line.
when_manual=$(awk '/^The numbers are read afresh/ { on = 1 } on && /^\./ { exit } on' "$manual" | paste -sd ' ')
when_readme=$(awk 'on && (/^- / || /^$/) { exit } /^- The numbers are read afresh/ { on = 1; sub(/^- /, "") }
    on { sub(/^ +/, ""); print }' "$readme" | paste -sd ' ')
[ -n "$when_manual" ] && [ "$when_manual" = "$when_readme" ] \
    || fail "manual page and README differ on when the numbers are read: '$when_manual' / '$when_readme'"

# velquarin-drives: LETTER is listed with the options, and the exit statuses
# are the README's, in its table, its manual page and its help alike.
drives_manual=$(render "$scratch/velquarin-drives.1")
rendered_section OPTIONS <<<"$drives_manual" | grep -qE '^ {7}LETTER( |$)' \
    || fail "velquarin-drives(1) does not list LETTER with its options"
statuses_manual=$(rendered_section "EXIT STATUS" <<<"$drives_manual" | grep -Eo '^ {7}[0-9]+( |$)' | tr -d ' ' | paste -sd ' ')
statuses_readme=$(awk '/^\| Exit status \|/ { on = 1; next } on && !/^\|/ { exit } on && /^\| [0-9]/ { print $2 }' "$readme" | paste -sd ' ')
[ "$statuses_manual" = "0 1 2 3" ] && [ "$statuses_readme" = "0 1 2 3" ] \
    || fail "exit statuses differ: velquarin-drives(1) '$statuses_manual', README '$statuses_readme', not '0 1 2 3'"
letter_failure="LETTER's failure gives 1, with or without --json"
tr -d '`' <"$readme" | grep -qF "$letter_failure" || fail "README does not say: $letter_failure"
rendered_section "EXIT STATUS" <<<"$drives_manual" | tr -s ' \n' '  ' | grep -qF "$letter_failure" \
    || fail "velquarin-drives(1) does not say: $letter_failure"
"$root/bin/velquarin-drives" --help | tr -s ' \n' '  ' | grep -qF "a LETTER's failure too (with or without --json)" \
    || fail "velquarin-drives --help does not say that a LETTER's failure gives 1"

[ "$failures" -eq 0 ] && echo "install tree complete"
exit $((failures > 0))
