#!/usr/bin/env bash
# The window where other desktops differ from openbox: fluxbox, which resizes,
# maximises and minimises a fixed-size window when asked to, and a screen
# below 96 dpi (Xft.dpi 84), where the photograph's box is smaller than the
# photograph, which must show whole, scaled smoothly.
# Starts its own X servers. Usage: other-desktops-e2e.sh PROGRAM PHOTOGRAPH
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tests/e2e/lib.sh
. "$here/lib.sh"
program=${1:?usage: other-desktops-e2e.sh PROGRAM PHOTOGRAPH}
photo=${2:?usage: other-desktops-e2e.sh PROGRAM PHOTOGRAPH}
export LSAN_OPTIONS="suppressions=$here/lsan-suppressions.txt:print_suppressions=0"
unset QT_QPA_PLATFORM QT_SCALE_FACTOR QT_FONT_DPI

start_program() {
    "$program" >"$e2e_scratch/program.log" 2>&1 &
    pid=$!
    started "$pid"
    window=$(find_window '^Velquarin 2000 - Tolbrena$')
    [ -n "$window" ] || { echo "FAIL the window does not appear" >&2; cat "$e2e_scratch/program.log" >&2; exit 1; }
    sleep 0.5
}

echo "# fluxbox"
start_x_server
start_window_manager fluxbox
start_program
check "fluxbox draws a frame" matches "$(property "$window" _NET_FRAME_EXTENTS)" '[1-9]'
check "client area 410 x 172" matches "$(placement "$window")" ' 410 172$'
# What fluxbox is asked to do, and what must come of it.
while read -r what how; do
    # shellcheck disable=SC2086
    $how
    sleep 1
    check "$what: back to 410 x 172" matches "$(placement "$window")" ' 410 172$'
    check "$what: back to normal" lacks "$(property "$window" _NET_WM_STATE)" 'FULLSCREEN|MAXIMIZED|HIDDEN'
    check "$what: shown" equals "$(property "$window" WM_STATE | sed -n 's/.*window state: *//p')" Normal
done <<COMMANDS
resized xdotool windowsize $window 600 400
maximised wmctrl -i -r $window -b add,maximized_vert,maximized_horz
full-screen wmctrl -i -r $window -b add,fullscreen
minimised xdotool windowminimize $window
COMMANDS
kill "$pid"

echo "# 84 dpi"
start_x_server
echo 'Xft.dpi: 84' | xrdb -merge
start_program
# 6150 x 2580 twips at 84 dpi; Picture1 at 210, 7 with 138 x 137.
check "client area 359 x 151" matches "$(placement "$window")" ' 359 151$'
import -window "$window" "$e2e_scratch/window.png"
convert "$e2e_scratch/window.png" -crop 138x137+210+7 +repage "$e2e_scratch/shown.png"
convert "$photo" -resize '138x137!' "$e2e_scratch/expected.png"
# Normalised root-mean-square difference from ImageMagick's own smooth scaling:
# 0.016 for Qt's smooth scaling, 0.036 for nearest-pixel scaling, 0.31 for the
# photograph cropped to the box.
difference=$( (compare -metric RMSE "$e2e_scratch/shown.png" "$e2e_scratch/expected.png" null: 2>&1 || true) \
    | sed -n 's/.*(\(.*\))/\1/p')
check "the whole photograph shows in its box, smoothly scaled (difference $difference)" \
    awk -v d="$difference" 'BEGIN { exit !(d != "" && d < 0.025) }'
check "ground right of the photograph" equals "$(pixel "$e2e_scratch/window.png" 352 70)" 64,64,64
check "ground below the photograph" equals "$(pixel "$e2e_scratch/window.png" 280 146)" 64,64,64
kill "$pid"
finish
