#!/usr/bin/env bash
# Velquarin.exe is a 32-bit GUI program that needs no DLL beyond Windows' own.
# Usage: check-pe-image.sh OBJDUMP Velquarin.exe
set -euo pipefail
objdump=$1 exe=$2
headers=$("$objdump" -p "$exe")
grep -q 'file format pei-i386' <<<"$headers" || { echo "not PE32 for i386" >&2; exit 1; }
grep -Eq '^Subsystem[[:space:]]+00000002' <<<"$headers" || { echo "not the GUI subsystem" >&2; exit 1; }
system_dlls='^(kernel32|user32|gdi32|ole32|oleaut32|shlwapi|advapi32|msvcrt|shell32|comctl32|version)\.dll$'
status=0
while read -r dll; do
    if ! grep -Eqi "$system_dlls" <<<"$dll"; then
        echo "imports $dll, which Windows does not ship" >&2
        status=1
    fi
done < <(sed -n 's/^[[:space:]]*DLL Name: //p' <<<"$headers")
exit "$status"
