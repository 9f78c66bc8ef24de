#!/usr/bin/env bash
# velquarin-drives.exe is a 32-bit console program that needs no DLL beyond
# Windows' own.
# Usage: check-console-image.sh OBJDUMP velquarin-drives.exe
set -euo pipefail
objdump=$1 exe=$2
headers=$("$objdump" -p "$exe")
grep -q 'file format pei-i386' <<<"$headers" || { echo "not PE32 for i386" >&2; exit 1; }
grep -Eq '^Subsystem[[:space:]]+00000003' <<<"$headers" || { echo "not the console subsystem" >&2; exit 1; }
system_dlls='^(kernel32|user32|ole32|oleaut32|advapi32|msvcrt)\.dll$'
status=0
while read -r dll; do
    if ! grep -Eqi "$system_dlls" <<<"$dll"; then
        echo "imports $dll, which Windows does not ship" >&2
        status=1
    fi
done < <(sed -n 's/^[[:space:]]*DLL Name: //p' <<<"$headers")
exit "$status"
