#!/usr/bin/env bash
# check-pe-image.sh on images that break its rules: each ends with status 1,
# names what is wrong, and never with the line that says all is well.
# Usage: check-pe-image-refusals.sh OBJDUMP GUI_PROGRAM.exe VISTA_IMPORT.exe
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
objdump=$1 gui_program=$2 vista_import=$3
# shellcheck source=SCRIPTDIR/../e2e/checks.sh
. "$here/../e2e/checks.sh"

# refused WHY PROGRAM [SUBSYSTEM]
refused() {
    local why=$1 output status
    shift
    output=$("$here/check-pe-image.sh" "$objdump" "$@" 2>&1)
    status=$?
    equals "$status" 1 || return 1
    grep -qF "FAIL $why" <<<"$output" || { echo "     no 'FAIL $why' in: $output" >&2; return 1; }
    if grep -qF 'all on Windows XP SP3' <<<"$output"; then
        echo "     says all is well after a failure: $output" >&2
        return 1
    fi
}

check "a GUI program checked as a console one" refused "not the console subsystem" "$gui_program" console
check "an import Windows XP lacks" \
    refused "imports kernel32.dll GetTickCount64, which is not known to be on Windows XP SP3" "$vista_import"
exit $((failures > 0))
