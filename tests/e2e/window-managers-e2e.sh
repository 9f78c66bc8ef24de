#!/usr/bin/env bash
# The window under the window managers users meet besides openbox (which
# window-e2e.sh covers): icewm, fluxbox, xfwm4 and twm. Each is asked, with its
# own keys where it has them and as other programs ask (wmctrl, xdotool), to
# make the window full-screen (twice in a row by key, as a user undoing it
# would), to maximise it along both axes or one, to shade, minimise and
# resize it. After each request the window must be in its normal state again,
# at its fixed size, at the place it had and in the frame it had.
# Starts its own X servers. Usage: window-managers-e2e.sh PROGRAM
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tests/e2e/lib.sh
. "$here/lib.sh"
program=${1:?usage: window-managers-e2e.sh PROGRAM}
export LSAN_OPTIONS="suppressions=$here/lsan-suppressions.txt:print_suppressions=0"
unset QT_QPA_PLATFORM QT_SCALE_FACTOR QT_FONT_DPI

# What every window manager is asked, as "what: command" with the window's id
# for WINDOW.
requests=(
    "full screen (wmctrl): wmctrl -i -r WINDOW -b add,fullscreen"
    "maximised (wmctrl): wmctrl -i -r WINDOW -b add,maximized_vert,maximized_horz"
    "maximised vertically (wmctrl): wmctrl -i -r WINDOW -b add,maximized_vert"
    "maximised horizontally (wmctrl): wmctrl -i -r WINDOW -b add,maximized_horz"
    "shaded (wmctrl): wmctrl -i -r WINDOW -b add,shaded"
    "minimised (xdotool): xdotool windowminimize WINDOW"
    "resized (xdotool): xdotool windowsize WINDOW 600 400"
)
# The window managers' own keys for the same: full screen, maximise, shade.
declare -A keys=(
    [icewm]="alt+F11 alt+F11 alt+F10 alt+F12"
    [fluxbox]="alt+F11 alt+F11 alt+F10"
    [xfwm4]="alt+F11 alt+F11 alt+F10"
    [twm]=""
)

# What is centred: the whole window where the window manager tells the size
# of its frame, before it maps the window or as it takes it in, else the
# client area. fluxbox answers _NET_REQUEST_FRAME_EXTENTS from 1.3.7 on
# (Debian 13) and tells its frame only as it takes the window in before
# (1.3.5, Debian 12); twm knows nothing of either.
declare -A centred=([icewm]="whole window" [fluxbox]="whole window" [xfwm4]="whole window" [twm]="client area")

window_state() { property "$1" WM_STATE | sed -n 's/.*window state: *//p'; }

# Checks the window as it must be after a request: what, then the placement
# and frame it had before.
check_back() {
    check "$1: in its normal state" equals "$(window_state "$window")" Normal
    check "$1: neither full-screen, maximised, shaded nor hidden" \
        lacks "$(property "$window" _NET_WM_STATE)" 'FULLSCREEN|MAXIMIZED|SHADED|HIDDEN'
    check "$1: at its place, 410 x 172" equals "$(placement "$window")" "$2"
    check "$1: in its frame" equals "$(property "$window" _NET_FRAME_EXTENTS)" "$3"
}

for manager in icewm fluxbox xfwm4 twm; do
    echo "# $manager"
    start_x_server
    start_window_manager "$manager"
    start_program
    place=$(placement "$window")
    frame=$(property "$window" _NET_FRAME_EXTENTS)
    check "client area 410 x 172" matches "$place" ' 410 172$'
    what="client area" frame_left=0 frame_right=0 frame_top=0 frame_bottom=0
    if [ "${centred[$manager]}" = "whole window" ]; then
        what="whole window"
        read -r frame_left frame_right frame_top frame_bottom <<<"${frame//,/}"
    fi
    [ "$manager" = twm ] || check "the window manager draws a frame" matches "$frame" '[1-9]'
    read -r area_x area_y area_width area_height < <(work_area)
    read -r left top width height <<<"$place"
    check "$what centred: left" near $((left - frame_left)) \
        $((area_x + (area_width - width - frame_left - frame_right) / 2)) 1
    check "$what centred: top" near $((top - frame_top)) \
        $((area_y + (area_height - height - frame_top - frame_bottom) / 2)) 1
    for key in ${keys[$manager]}; do
        xdotool windowactivate --sync "$window" key --clearmodifiers "$key"
        sleep 1
        check_back "$key" "$place" "$frame"
    done
    for request in "${requests[@]}"; do
        command=${request#*: }
        # twm answers no wmctrl request.
        # shellcheck disable=SC2086
        ${command//WINDOW/$window} 2>/dev/null || true
        sleep 1
        check_back "${request%%: *}" "$place" "$frame"
    done
    kill "$pid"
done
finish
