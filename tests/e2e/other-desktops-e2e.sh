#!/usr/bin/env bash
# The window where other desktops differ from a single screen at 96 dpi: two
# monitors with the primary one on the right, where the window opens in the
# middle of the primary one, with a window manager and without; and a screen
# below 96 dpi (Xft.dpi 84), where the photograph's box is smaller than the
# photograph, which must show whole, scaled smoothly. (What other window
# managers than openbox do to the window: window-managers-e2e.sh.)
# Starts its own X servers. Usage: other-desktops-e2e.sh PROGRAM PHOTOGRAPH
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tests/e2e/lib.sh
. "$here/lib.sh"
program=${1:?usage: other-desktops-e2e.sh PROGRAM PHOTOGRAPH}
photo=${2:?usage: other-desktops-e2e.sh PROGRAM PHOTOGRAPH}
export LSAN_OPTIONS="suppressions=$here/lsan-suppressions.txt:print_suppressions=0"
unset QT_QPA_PLATFORM QT_SCALE_FACTOR QT_FONT_DPI

echo "# two monitors, the primary on the right"
for manager in "no window manager" openbox; do
    start_xvfb e2e_pids -noreset -screen 0 3840x1080x24 || exit 1
    xrandr --setmonitor left 1920/508x1080/286+0+0 none
    xrandr --setmonitor '*right' 1920/508x1080/286+1920+0 none
    [ "$manager" = openbox ] && start_window_manager openbox
    start_program
    read -r left top width height < <(placement "$window")
    read -r frame_left frame_right frame_top frame_bottom < <(property "$window" _NET_FRAME_EXTENTS | tr -d , |
        grep -E '^[0-9 ]+$' || echo 0 0 0 0)
    # The right monitor's free area is its whole: openbox keeps no panel.
    check "$manager: centred on the primary monitor, across" near $((left - frame_left)) \
        $((1920 + (1920 - width - frame_left - frame_right) / 2)) 1
    check "$manager: centred on the primary monitor, down" near $((top - frame_top)) \
        $(((1080 - height - frame_top - frame_bottom) / 2)) 1
    kill "$pid"
done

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
