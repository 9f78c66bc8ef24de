#!/usr/bin/env bash
# A program of the project is a 32-bit GUI (or console) program that loads on
# Windows XP SP3 and later: its header says Windows 5.1, and it imports, by
# name, only functions that XP has (windows-xp-sp3-imports.txt), so no DLL
# beyond Windows' own. Its header asks for what MSVC sets for a program by
# default: a randomised base (with the relocations it needs), no execution of
# data, and no terminal-server compatibility remapping. Its code checks its
# stack guards, with the stack protector's handler inside the image.
# Usage: check-pe-image.sh OBJDUMP PROGRAM.exe [gui|console]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
objdump=$1 exe=$2 subsystem=${3:-gui}
headers=$("$objdump" -p "$exe")
# shellcheck source=SCRIPTDIR/../e2e/checks.sh
. "$here/../e2e/checks.sh"

grep -q 'file format pei-i386' <<<"$headers" || fail "not PE32 for i386"
case $subsystem in
    gui) subsystem_number=00000002 ;;
    console) subsystem_number=00000003 ;;
    *) echo "check-pe-image: no subsystem '$subsystem'" >&2; exit 2 ;;
esac
grep -Eq "^Subsystem[[:space:]]+$subsystem_number" <<<"$headers" || fail "not the $subsystem subsystem"
for field in OSystemVersion SubsystemVersion; do
    major=$(awk -v f="Major$field" '$1 == f {print $2}' <<<"$headers")
    minor=$(awk -v f="Minor$field" '$1 == f {print $2}' <<<"$headers")
    [ "$major.$minor" = 5.1 ] || fail "$field is $major.$minor, not 5.1 (Windows XP)"
done

# Bits of DllCharacteristics, and of the file header's Characteristics.
dll_characteristics=$(awk '$1 == "DllCharacteristics" {print $2; exit}' <<<"$headers")
for flag in 0040:DYNAMIC_BASE 0100:NX_COMPAT 8000:TERMINAL_SERVER_AWARE; do
    (( 0x${dll_characteristics:-0} & 0x${flag%%:*} )) || fail "DllCharacteristics ${dll_characteristics:-(none)} lacks ${flag#*:}"
done
file_characteristics=$(awk '$1 == "Characteristics" {print $2; exit}' <<<"$headers")
relocations_size=$(awk '/Base Relocation Directory/ {print $3; exit}' <<<"$headers")
if (( ${file_characteristics:-0} & 0x0001 )) || (( 0x${relocations_size:-0} == 0 )); then
    fail "no relocations: Windows cannot move the image to a random base"
fi
# libssp, linked in statically: its handler's message is in the image only
# when some function was compiled to check its guard.
grep -aqF '*** stack smashing detected ***' "$exe" || fail "no stack protector in the image"

# "dll function" for each import; "dll #ordinal" for one by ordinal only.
# binutils before 2.41 list each as "vma hint-or-ordinal name", later ones as
# "vma ordinal hint name", with <none> for what an import lacks.
imports=$(awk '
    /DLL Name:/ { dll = tolower($3); next }
    /^\tvma:/ { name_field = /Ordinal/ ? 4 : 3; next }
    /^\t[0-9a-f]+[ \t]/ && dll != "" {
        name = $name_field
        if (name != "" && name != "<none>") print dll, name; else print dll, "#" $2
    }
    /^$/ { dll = "" }' <<<"$headers")
[ -n "$imports" ] || fail "no imports found: the import table was not read"
allowed=$(grep -v '^#' "$here/windows-xp-sp3-imports.txt")
while read -r dll function; do
    grep -qxF "$dll $function" <<<"$allowed" \
        || fail "imports $dll $function, which is not known to be on Windows XP SP3"
done <<<"$imports"
[ "$failures" -eq 0 ] || exit 1
echo "$(wc -l <<<"$imports") imports from $(cut -d' ' -f1 <<<"$imports" | sort -u | wc -l) DLLs, all on Windows XP SP3"
