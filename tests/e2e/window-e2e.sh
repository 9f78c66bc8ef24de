#!/usr/bin/env bash
# The program's real window under an X server with a window manager: its
# properties read back with xprop and xwininfo, a screenshot checked pixel by
# pixel, the numbers copied through the clipboard and through the fields'
# context menu, activation from another application, what the window does
# when the window manager minimises it or makes it full-screen, closing, and
# the message box when there is no mount table.
# Needs DISPLAY with openbox (scripts/with-display.sh provides it) and, for the
# failure case, root. Usage: window-e2e.sh PROGRAM PHOTOGRAPH
set -euo pipefail

skip=77
[ -n "${DISPLAY:-}" ] || { echo "SKIP: DISPLAY is not set"; exit "$skip"; }

here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tests/e2e/lib.sh
. "$here/lib.sh"
program=${1:?usage: window-e2e.sh PROGRAM PHOTOGRAPH}
photo=${2:?usage: window-e2e.sh PROGRAM PHOTOGRAPH}
scratch=$e2e_scratch
export LSAN_OPTIONS="suppressions=$here/lsan-suppressions.txt:print_suppressions=0"
unset QT_QPA_PLATFORM QT_SCALE_FACTOR QT_FONT_DPI

# What the focused field of the active window holds, by select all and copy.
copy_field() {
    printf 'nothing copied' | xclip -selection clipboard -i >/dev/null 2>&1
    xdotool windowactivate --sync "$1" >/dev/null 2>&1 || true
    xdotool key --clearmodifiers ctrl+a ctrl+c
    sleep 0.2
    xclip -selection clipboard -o
}

# Left edge and width of the red ink in a rectangle of the image, as "left width".
red_ink() {
    local box
    # ImageMagick 7 writes a line of its own to standard output when it runs
    # -fx, so the mask of red pixels goes to a file and is measured from there.
    convert "$1" -crop "$4x$5+$2+$3" +repage -fx '(r - max(g, b)) > 0.235' "$scratch/red-ink.png" >/dev/null
    box=$(convert "$scratch/red-ink.png" -format '%@' info:)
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
started "$program_pid"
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
read -r frame_left frame_right frame_top frame_bottom < <(property "$window" _NET_FRAME_EXTENTS | tr -d ,)
check "the window manager draws a frame" test "$((frame_left + frame_right + frame_top + frame_bottom))" -gt 0
read -r left top width height < <(placement "$window")
check "whole window centred: left" near $((left - frame_left)) \
    $((area_x + (area_width - width - frame_left - frame_right) / 2)) 1
check "whole window centred: top" near $((top - frame_top)) \
    $((area_y + (area_height - height - frame_top - frame_bottom) / 2)) 1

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

echo "# the field's context menu"
# Opens Text1's context menu and presses the keys given, one at a time.
in_context_menu() {
    xdotool windowactivate --sync "$window"
    xdotool mousemove --window "$window" 100 24 click 3
    sleep 0.4
    local key
    for key in "$@"; do
        xdotool key --clearmodifiers "$key"
        sleep 0.2
    done
    sleep 0.3
}
printf 'nothing copied' | xclip -selection clipboard -i >/dev/null 2>&1
# Nothing selected, so that Select All, the menu's last entry, is offered; C
# is Copy's accelerator.
xdotool windowactivate --sync "$window"
xdotool key --clearmodifiers End
in_context_menu Up Return
in_context_menu c
check "Select All then Copy from the menu copies exactly the digits" \
    equals "$(xclip -selection clipboard -o)" "$serial"
xdotool key --clearmodifiers End
xdotool type --delay 20 typed
in_context_menu Escape
check "opening and closing the menu does not read the serials again" equals "$(copy_field "$window")" "${serial}typed"
xdotool key --clearmodifiers End BackSpace BackSpace BackSpace BackSpace BackSpace

echo "# the window manager's minimise and full screen"
before=$(placement "$window")
xdotool windowminimize "$window"
sleep 1
check "minimised: back to normal" equals "$(property "$window" WM_STATE | sed -n 's/.*window state: *//p')" Normal
check "minimised: shown again where it was" equals "$(placement "$window")" "$before"
for state in fullscreen maximized_vert,maximized_horz; do
    wmctrl -i -r "$window" -b "add,$state"
    sleep 1
    check "$state: back to normal" lacks "$(property "$window" _NET_WM_STATE)" 'FULLSCREEN|MAXIMIZED|HIDDEN'
    check "$state: same place and size" equals "$(placement "$window")" "$before"
done
check "still out of the taskbar" matches "$(property "$window" _NET_WM_STATE)" '_NET_WM_STATE_SKIP_TASKBAR'

echo "# activation from another application"
xdotool windowactivate --sync "$window"
xdotool key --clearmodifiers End
xdotool type --delay 20 typed
xmessage -name velquarin-e2e-other -title velquarin-e2e-other 'another application' &
started "$!"
other=$(find_window '^velquarin-e2e-other$')
xdotool windowactivate --sync "$other"
sleep 0.3
check "typed text survives a return from another application" equals "$(copy_field "$window")" "${serial}typed"

echo "# closing"
xdotool windowactivate --sync "$window"
xdotool key --clearmodifiers alt+F4
wait_for_exit "$program_pid"
check "closing the window ends the program with status 0" equals "$exit_code" 0

echo "# no mount table"
if [ "$(id -u)" -ne 0 ]; then
    echo "SKIP (not root): the message box case"
else
    "$here/without-mount-table.sh" "$program" >"$scratch/failing.log" 2>&1 &
    failing_pid=$!
    started "$failing_pid"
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
    wait_for_exit "$failing_pid"
    check "dismissing the box ends the program with a non-zero status" matches "$exit_code" '^[1-9][0-9]*$'
    check "the status is the program's own, not a sanitizer's" equals "$exit_code" 1
fi

finish
