#!/usr/bin/env bash
# The program's real window under an X server with a window manager: its
# properties read back with xprop and xwininfo, a screenshot checked pixel by
# pixel, the numbers copied through the clipboard, activation from another
# application, closing, and the message box when there is no mount table.
# Needs DISPLAY (scripts/with-display.sh provides one) and, for the failure
# case, root. Usage: window-e2e.sh PROGRAM PHOTOGRAPH
set -euo pipefail

skip=77
[ -n "${DISPLAY:-}" ] || { echo "SKIP: DISPLAY is not set"; exit "$skip"; }

here=$(cd "$(dirname "$0")" && pwd)
program=${1:?usage: window-e2e.sh PROGRAM PHOTOGRAPH}
photo=${2:?usage: window-e2e.sh PROGRAM PHOTOGRAPH}
scratch=$(mktemp -d)
export LSAN_OPTIONS="suppressions=$here/lsan-suppressions.txt:print_suppressions=0"
unset QT_QPA_PLATFORM QT_SCALE_FACTOR QT_FONT_DPI

pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$scratch"
}
trap cleanup EXIT

failures=0
check() {
    local what=$1
    shift
    if "$@"; then
        echo "ok   $what"
    else
        echo "FAIL $what" >&2
        failures=$((failures + 1))
    fi
}
equals() { [ "$1" = "$2" ] || { echo "     got '$1', expected '$2'" >&2; return 1; }; }
matches() { [[ $1 =~ $2 ]] || { echo "     got '$1', expected /$2/" >&2; return 1; }; }
near() { local d=$(($1 - $2)); [ "${d#-}" -le "$3" ] || { echo "     got $1, expected $2 +-$3" >&2; return 1; }; }

find_window() { timeout 20 xdotool search --sync --onlyvisible --name "$1" | head -n 1; }
property() { xprop -id "$1" -notype "$2" | sed -e "s/^$2[^=]*= *//"; }
geometry() { xwininfo -id "$1" | sed -n "s/^ *$2: *//p"; }

# What the focused field of the active window holds, by select all and copy.
copy_field() {
    printf 'nothing copied' | xclip -selection clipboard -i >/dev/null 2>&1
    xdotool windowactivate --sync "$1" >/dev/null 2>&1 || true
    xdotool key --clearmodifiers ctrl+a ctrl+c
    sleep 0.2
    xclip -selection clipboard -o
}

# The colour at a point as "r,g,b".
pixel() { convert "$1" -crop "1x1+$2+$3" +repage -format '%[fx:round(255*r)],%[fx:round(255*g)],%[fx:round(255*b)]' info:; }

# Left edge and width of the red ink in a rectangle of the image, as "left width".
red_ink() {
    local box
    box=$(convert "$1" -crop "$4x$5+$2+$3" +repage -fx '(r - max(g, b)) > 0.235' -format '%@' info:)
    [[ $box =~ ^([0-9]+)x[0-9]+\+([0-9]+)\+ ]] && echo "$((BASH_REMATCH[2] + $2)) ${BASH_REMATCH[1]}"
}

label_centred() {
    local ink left width
    ink=$(red_ink "$1" "$2" "$3" "$4" "$5") || { echo "     no red ink" >&2; return 1; }
    read -r left width <<<"$ink"
    # Twice the centres, to stay in whole numbers: within a pixel.
    near $((2 * left + width)) $((2 * $2 + $4)) 2
}

photo_at_place() {
    convert "$1" -crop 158x157+240+8 +repage "$scratch/photo-shown.png"
    local different
    different=$(compare -metric AE -fuzz 3% "$scratch/photo-shown.png" "$photo" null: 2>&1 || true)
    equals "$different" 0
}

echo "# the window"
# Arguments are ignored, Qt's own options too: the window still shows here.
"$program" -platform offscreen -geometry 10x10+0+0 --unknown >"$scratch/program.log" 2>&1 &
program_pid=$!
pids+=("$program_pid")
window=$(find_window '^Velquarin 2000 - Tolbrena$')
check "window appears" test -n "$window"
[ -n "$window" ] || { cat "$scratch/program.log" >&2; exit 1; }

check "caption" equals "$(property "$window" _NET_WM_NAME)" '"Velquarin 2000 - Tolbrena"'
hints=$(property "$window" WM_NORMAL_HINTS)
check "fixed size: minimum" matches "$hints" 'program specified minimum size: 410 by 172'
check "fixed size: maximum" matches "$hints" 'program specified maximum size: 410 by 172'
check "kept out of the taskbar" matches "$(property "$window" _NET_WM_STATE)" '_NET_WM_STATE_SKIP_TASKBAR'
motif=$(property "$window" _MOTIF_WM_HINTS)
check "Motif hints offer move and close only" matches "$motif" '^0x[0-9a-f]*[13579bdf], 0x24, '
check "client area 410 x 172" equals "$(geometry "$window" Width)x$(geometry "$window" Height)" 410x172
read -r area_x area_y area_width area_height _ < <(xprop -root -notype _NET_WORKAREA | sed -e 's/^[^=]*= *//' -e 's/,//g')
check "client area centred: left" equals "$(geometry "$window" 'Absolute upper-left X')" $((area_x + (area_width - 410) / 2))
check "client area centred: top" equals "$(geometry "$window" 'Absolute upper-left Y')" $((area_y + (area_height - 172) / 2))

serial=
for _ in $(seq 25); do
    serial=$(copy_field "$window")
    [ "$serial" != Text1 ] && [ "$serial" != 'nothing copied' ] && break
    sleep 0.2
done
check "Text1 holds the serial of C, and copying gives exactly its digits" matches "$serial" '^-?[1-9][0-9]*$|^0$'

import -window "$window" "$scratch/window.png"
check "screenshot is the client area" equals "$(identify -format '%wx%h' "$scratch/window.png")" 410x172
for point in 0,0 409,0 0,171 409,171 8,60 230,60 405,90 300,168 220,100; do
    check "ground at $point" equals "$(pixel "$scratch/window.png" "${point%,*}" "${point#*,}")" 64,64,64
done
check "Label4 text centred" label_centred "$scratch/window.png" 16 88 201 17
check "Label2 text centred" label_centred "$scratch/window.png" 16 104 193 17
check "Label3 text centred" label_centred "$scratch/window.png" 16 121 193 17
check "Label1 text centred" label_centred "$scratch/window.png" 16 144 193 17
check "photograph at its place, natural size" photo_at_place "$scratch/window.png"
check "ground right of the photograph" equals "$(pixel "$scratch/window.png" 398 80)" 64,64,64
check "ground below the photograph" equals "$(pixel "$scratch/window.png" 300 165)" 64,64,64

echo "# activation from another application"
xdotool windowactivate --sync "$window"
xdotool key --clearmodifiers End
xdotool type --delay 20 typed
xmessage -name velquarin-e2e-other -title velquarin-e2e-other 'another application' &
pids+=("$!")
other=$(find_window '^velquarin-e2e-other$')
xdotool windowactivate --sync "$other"
sleep 0.3
check "typed text survives a return from another application" equals "$(copy_field "$window")" "${serial}typed"

echo "# closing"
xdotool windowactivate --sync "$window"
xdotool key --clearmodifiers alt+F4
status=0
timeout 10 tail --pid="$program_pid" -f /dev/null || status=timeout
wait "$program_pid" || status=$?
check "closing the window ends the program with status 0" equals "$status" 0

echo "# no mount table"
if [ "$(id -u)" -ne 0 ]; then
    echo "SKIP (not root): the message box case"
else
    "$here/without-mount-table.sh" "$program" >"$scratch/failing.log" 2>&1 &
    failing_pid=$!
    pids+=("$failing_pid")
    form=$(find_window '^Velquarin 2000 - Tolbrena$')
    box=$(find_window '^Velquarin 2000$')
    check "a message box appears" test -n "$box"
    if [ -n "$box" ]; then
        check "exactly one message box" equals "$(xdotool search --onlyvisible --name '^Velquarin 2000$' | wc -l)" 1
        check "the box belongs to the window" matches "$(property "$box" WM_TRANSIENT_FOR)" "$(printf '0x%x' "$form")"
        check "the box is modal" matches "$(property "$box" _NET_WM_STATE)" '_NET_WM_STATE_MODAL'
        xdotool windowactivate --sync "$box"
        xdotool key --clearmodifiers Return
    fi
    status=0
    timeout 10 tail --pid="$failing_pid" -f /dev/null || status=timeout
    wait "$failing_pid" || status=$?
    check "dismissing the box ends the program with a non-zero status" matches "$status" '^[1-9][0-9]*$'
    check "the status is the program's own, not a sanitizer's" equals "$status" 1
fi

[ "$failures" -eq 0 ] || { echo "$failures check(s) failed" >&2; exit 1; }
echo "all checks passed"
