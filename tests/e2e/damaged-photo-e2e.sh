#!/usr/bin/env bash
# The program holds the product photograph as its JPEG file, byte for byte,
# and decodes it when the window is made: in a copy of the program whose
# photograph no longer starts as a JPEG file, nothing is shown, one line on
# standard error says why, and the program ends with status 1, LANG unset too.
# Runs on Qt's offscreen platform. Usage: damaged-photo-e2e.sh PROGRAM PHOTO.jpg
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tests/e2e/lib.sh
. "$here/lib.sh"
usage="usage: damaged-photo-e2e.sh PROGRAM PHOTO.jpg"
program=${1:?$usage}
photo=${2:?$usage}

damaged=$e2e_scratch/velquarin
python3 - "$program" "$photo" "$damaged" <<'PYTHON'
import sys
program = open(sys.argv[1], "rb").read()
photo = open(sys.argv[2], "rb").read()
at = program.find(photo)
if at < 0 or program.find(photo, at + 1) >= 0:
    sys.exit("FAIL the program does not hold the photograph's JPEG file once, byte for byte")
open(sys.argv[3], "wb").write(program[:at] + b"\0\0" + program[at + 2:])
PYTHON
chmod +x "$damaged"

status=0
# LANG unset, as in minimal containers and ssh sessions, where Qt has a notice
# of its own about the locale.
env -u LANG -u LC_ALL -u LC_CTYPE -u LC_MESSAGES -u LANGUAGE QT_QPA_PLATFORM=offscreen timeout 30 "$damaged" \
    >"$e2e_scratch/out" 2>"$e2e_scratch/err" </dev/null || status=$?
check "exit status 1" equals "$status" 1
check "one line on standard error" equals "$(wc -l <"$e2e_scratch/err")" 1
check "it says the photograph does not decode, and libjpeg's reason" matches "$(cat "$e2e_scratch/err")" \
    '^velquarin: cannot show the window: the photograph built into the program cannot be decoded: Not a JPEG file'
check "nothing on standard output" equals "$(wc -c <"$e2e_scratch/out")" 0
finish
