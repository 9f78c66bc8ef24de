#!/usr/bin/env bash
# The window as it first shows under the window managers of GNOME Flashback
# (metacity, which composites), KDE (kwin_x11 with Breeze) and awesome: painted
# whole, at its size, and centred with its frame on the free area. kwin_x11
# and awesome tell the size of their frame only as they take the window in,
# not before it is mapped; awesome names no free area but reserves its bar's
# edge. The pointer rests over Text2 as the window maps, as it does when the
# program is started from the middle of the screen: under metacity the
# pointer turning into Text2's I-beam then lost the first frame in about one
# start in three. Several starts for each case.
# Starts its own X servers. Usage: first-show-e2e.sh PROGRAM
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tests/e2e/lib.sh
. "$here/lib.sh"
program=${1:?usage: first-show-e2e.sh PROGRAM}
export LSAN_OPTIONS="suppressions=$here/lsan-suppressions.txt:print_suppressions=0"
unset QT_QPA_PLATFORM QT_SCALE_FACTOR QT_FONT_DPI

# window manager, dots per inch, starts, client area "width height". At
# 144 dpi Qt scales by 1.5: 6150 x 2580 twips make 615 x 258 pixels.
cases=(
    "metacity 96 8 410 172"
    "metacity 144 4 615 258"
    "kwin_x11 96 2 410 172"
    "kwin_x11 144 1 615 258"
    "awesome 96 2 410 172"
)

# Starts a window manager under a session bus of its own, from a folder of its
# own that it may write, and waits until it has taken over.
start_desktop() {
    local home=$e2e_scratch/$1-home
    mkdir -p "$home"
    local replace=--replace
    [ "$1" != awesome ] || replace=
    # shellcheck disable=SC2016
    (cd "$home" && HOME=$home XDG_CONFIG_HOME=$home/.config NO_AT_BRIDGE=1 \
        exec dbus-run-session -- sh -c 'echo $$ >wm.pid; exec "$@"' sh "$1" $replace >wm.log 2>&1) &
    started "$!"
    local _
    for _ in $(seq 100); do [ -s "$home/wm.pid" ] && break; sleep 0.1; done
    started "$(cat "$home/wm.pid")"
    window_manager_ready || { echo "$1 did not start" >&2; cat "$home/wm.log" >&2; exit 1; }
}

# Pure black pixels in a region of a screenshot: "left top width height".
black_pixels() {
    convert "$1" -crop "$4x$5+$2+$3" +repage -fill white +opaque black -negate \
        -format '%[fx:round(mean*w*h)]' info:
}

twips() { echo $((($1 * dpi + 720) / 1440)); }

for case in "${cases[@]}"; do
    read -r manager dpi starts width height <<<"$case"
    echo "# $manager at $dpi dpi"
    start_x_server
    echo "Xft.dpi: $dpi" | xrdb -merge
    start_desktop "$manager"
    # The pointer over Text2 of the centred window, at either density.
    xdotool mousemove 640 512
    # The fields, whose text is black: Text1 and Text2 at 240, 120 and 240,
    # 720 twips, 3135 x 480.
    field_left=$(twips 240) field_width=$(twips 3135) field_height=$(twips 480)
    unpainted=0
    for start in $(seq "$starts"); do
        start_program
        sleep 0.5
        read -r left top client_width client_height < <(placement "$window") ||
            { echo "FAIL start $start: the window is gone" >&2; cat "$e2e_scratch/program.log" >&2; exit 1; }
        import -window root "$e2e_scratch/screen.png"
        black=$(black_pixels "$e2e_scratch/screen.png" "$left" "$top" "$client_width" "$client_height")
        for field_top in "$(twips 120)" "$(twips 720)"; do
            field_black=$(black_pixels "$e2e_scratch/screen.png" $((left + field_left)) $((top + field_top)) \
                "$field_width" "$field_height")
            black=$((black - field_black))
            # A field's own ground, right of its text.
            near_right=$(pixel "$e2e_scratch/screen.png" $((left + field_left + field_width - 6)) \
                $((top + field_top + field_height / 2)))
            [ "$near_right" != 0,0,0 ] || black=$((black + 1))
        done
        if [ "$black" -gt 0 ]; then
            unpainted=$((unpainted + 1))
            echo "     start $start: $black black pixels beside the fields" >&2
        fi
        [ "$start" -gt 1 ] || {
            check "client area $width x $height" equals "$client_width $client_height" "$width $height"
            read -r frame_left frame_right frame_top frame_bottom < <(property "$window" _NET_FRAME_EXTENTS | tr -d ,)
            check "the window manager draws a frame" matches "$frame_left $frame_right $frame_top $frame_bottom" '[1-9]'
            read -r area_x area_y area_width area_height < <(work_area)
            check "whole window centred: left" near $((left - frame_left)) \
                $((area_x + (area_width - width - frame_left - frame_right) / 2)) 1
            check "whole window centred: top" near $((top - frame_top)) \
                $((area_y + (area_height - height - frame_top - frame_bottom) / 2)) 1
        }
        kill "$pid" || { echo "FAIL start $start: the program ended by itself" >&2; cat "$e2e_scratch/program.log" >&2; exit 1; }
        wait_for_exit "$pid"
    done
    check "painted whole in each of $starts starts" equals "$unpainted unpainted" "0 unpainted"
done
finish
