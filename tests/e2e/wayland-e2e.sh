#!/usr/bin/env bash
# The program natively on Wayland, with no X display, under two headless
# compositors. Under weston: Qt's Wayland plugin shows it; the compositor is
# told the window's one size as both its least and its greatest; the window
# draws its own title bar (caption and close box) above the client area, with
# no frame of Qt's around it, and the client area shows as on X11. Under sway,
# which floats a window of fixed size: made full-screen by the compositor, it
# returns at once to its size; closed by the compositor, the program ends
# with status 0.
# Skipped where weston or Qt's Wayland plugin (qt6-wayland) is missing; the
# sway part where sway is.
# Starts its own compositors. Usage: wayland-e2e.sh PROGRAM PHOTOGRAPH
set -euo pipefail

skip=77
command -v weston >/dev/null || { echo "SKIP: weston is not installed"; exit "$skip"; }
dpkg -L qt6-wayland 2>/dev/null | grep -q '/platforms/libqwayland' ||
    { echo "SKIP: Qt's Wayland plugin (qt6-wayland) is not installed"; exit "$skip"; }

here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tests/e2e/lib.sh
. "$here/lib.sh"
program=${1:?usage: wayland-e2e.sh PROGRAM PHOTOGRAPH}
photo=${2:?usage: wayland-e2e.sh PROGRAM PHOTOGRAPH}
scratch=$e2e_scratch
export LSAN_OPTIONS="suppressions=$here/lsan-suppressions.txt:print_suppressions=0"
unset QT_QPA_PLATFORM QT_SCALE_FACTOR QT_FONT_DPI DISPLAY

echo "# weston"
# A compositor of its own, in a runtime directory of its own: a blue desktop
# without a panel, so that the window is what is not blue; screenshots on.
export XDG_RUNTIME_DIR=$scratch/runtime WAYLAND_DISPLAY=velquarin-e2e
mkdir -m 0700 "$XDG_RUNTIME_DIR"
cat >"$scratch/weston.ini" <<'INI'
[core]
idle-time=0
[shell]
background-color=0xff0000ff
panel-position=none
INI
weston --backend=headless-backend.so --use-pixman --debug --width=1024 --height=768 --socket="$WAYLAND_DISPLAY" \
    --config="$scratch/weston.ini" >"$scratch/weston.log" 2>&1 &
started "$!"
for _ in $(seq 100); do [ -S "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY" ] && break; sleep 0.1; done
[ -S "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY" ] || { echo "FAIL weston did not start" >&2; cat "$scratch/weston.log" >&2; exit 1; }

# What the program asks of the compositor, from libwayland's own log of it.
WAYLAND_DEBUG=client "$program" >"$scratch/program.out" 2>"$scratch/protocol.log" &
started "$!"
for _ in $(seq 100); do grep -q 'set_window_geometry' "$scratch/protocol.log" && break; sleep 0.1; done
# The last of each request: Qt may say it again once the window is laid out.
last() { grep -oE "xdg_(toplevel|surface)[@#][0-9]+\.$1\([^)]*\)" "$scratch/protocol.log" | tail -n 1 | sed 's/.*(//; s/)//'; }
check "runs on Wayland, with its caption" equals "$(last set_title)" '"Velquarin 2000 - Tolbrena"'
geometry=$(last set_window_geometry)
height=${geometry##*, }
check "the window has no frame of Qt's: 410 wide" matches "$geometry" '^0, 0, 410, [0-9]+$'
check "its own title bar above the client area: taller than 172" test "${height:-0}" -gt 172
check "fixed size: least" equals "$(last set_min_size)" "410, $height"
check "fixed size: greatest" equals "$(last set_max_size)" "410, $height"

sleep 1
(cd "$scratch" && timeout 20 weston-screenshooter >/dev/null 2>&1) || true
shot=$(find "$scratch" -maxdepth 1 -name 'wayland-screenshot*.png' | head -n 1)
check "a screenshot of the desktop" test -n "$shot"
if [ -n "$shot" ]; then
    # The window is what differs from the desktop's blue.
    read -r shown_width shown_height left top < <(convert "$shot" -trim -format '%w %h %X %Y\n' info: | tr -d +)
    check "on the desktop: the window alone, 410 x $height" equals "$shown_width x $shown_height" "410 x $height"
    convert "$shot" -crop "410x172+$left+$((top + height - 172))" +repage "$scratch/client.png"
    for point in 0,0 409,0 0,171 409,171 8,60 230,60 405,90 300,168; do
        check "client area: ground at $point" equals "$(pixel "$scratch/client.png" "${point%,*}" "${point#*,}")" 64,64,64
    done
    convert "$scratch/client.png" -crop 158x157+240+8 +repage "$scratch/photo-shown.png"
    check "client area: the photograph at its place" \
        equals "$(compare -metric AE -fuzz 3% "$scratch/photo-shown.png" "$photo" null: 2>&1 || true)" 0
    convert "$shot" -crop "410x$((height - 172))+$left+$top" +repage "$scratch/title.png"
    check "the title bar is not the ground" lacks "$(pixel "$scratch/title.png" 100 $(((height - 172) / 2)))" '^64,64,64$'
fi

echo "# sway"
if ! command -v sway >/dev/null; then
    echo "SKIP: sway is not installed"
    finish
fi
# sway refuses to run as root: as nobody then, with the program, its settings
# and the runtime directory in folders nobody can read.
as_user=()
[ "$(id -u)" -ne 0 ] || as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
shared=$(mktemp -d)
trap 'e2e_cleanup; rm -rf "$shared"' EXIT
chmod 0755 "$shared"
cp "$program" "$shared/velquarin"
# Natively on Wayland the program ends without putting Qt away, whose Wayland
# plugin leaves libwayland's objects to the end anyway: leaks are looked for
# on X11, in the other tests, where the program's own code is the same.
export ASAN_OPTIONS=detect_leaks=0
echo 'output * bg #0000ff solid_color' >"$shared/config"
mkdir -m 0700 "$shared/runtime"
[ "$(id -u)" -ne 0 ] || chown nobody:nogroup "$shared/runtime"
export XDG_RUNTIME_DIR=$shared/runtime WAYLAND_DISPLAY=velquarin-sway
# sway names its socket itself; the one it makes is linked to the name above.
HOME=$shared WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 "${as_user[@]}" sway -c "$shared/config" \
    >"$scratch/sway.log" 2>&1 &
started "$!"
socket= ipc=
for _ in $(seq 100); do
    socket=$(find "$XDG_RUNTIME_DIR" -maxdepth 1 -name 'wayland-*' -type s | head -n 1)
    ipc=$(find "$XDG_RUNTIME_DIR" -maxdepth 1 -name 'sway-ipc.*' -type s | head -n 1)
    [ -n "$socket" ] && [ -n "$ipc" ] && break
    sleep 0.1
done
[ -n "$socket" ] && [ -n "$ipc" ] || { echo "FAIL sway did not start" >&2; cat "$scratch/sway.log" >&2; exit 1; }
export WAYLAND_DISPLAY=${socket##*/} SWAYSOCK=$ipc
# The window as sway holds it: "floating|tiled WIDTHxHEIGHT fullscreen MODE".
held() {
    "${as_user[@]}" swaymsg -t get_tree | /usr/bin/python3 -c '
import json, sys
def walk(node):
    if node.get("app_id") == "com.tolbrena.velquarin":
        rect = node["rect"]
        kind = "floating" if node["type"] == "floating_con" else "tiled"
        print("%s %dx%d fullscreen %d" % (kind, rect["width"], rect["height"], node.get("fullscreen_mode", 0)))
    for child in node.get("nodes", []) + node.get("floating_nodes", []):
        walk(child)
walk(json.load(sys.stdin))'
}
# Starts the program and waits until sway holds its window.
start_under_sway() {
    "${as_user[@]}" "$shared/velquarin" >"$scratch/program.out" 2>&1 &
    pid=$!
    started "$pid"
    for _ in $(seq 100); do [ -n "$(held)" ] && break; sleep 0.1; done
}
start_under_sway
check "floats at its fixed size" equals "$(held)" "floating 410x$height fullscreen 0"
"${as_user[@]}" swaymsg '[app_id="com.tolbrena.velquarin"] fullscreen enable' >/dev/null
sleep 1
check "made full-screen by the compositor: back at once" equals "$(held)" "floating 410x$height fullscreen 0"
# Qt's teardown on Wayland hangs now and then once the window has been up a
# moment, so closing is tried twenty times.
ended=()
for round in $(seq 20); do
    [ "$round" -eq 1 ] || { start_under_sway && sleep 1; }
    "${as_user[@]}" swaymsg '[app_id="com.tolbrena.velquarin"] kill' >/dev/null
    wait_for_exit "$pid"
    ended+=("$exit_code")
done
check "closed by the compositor, twenty times: the program ends with status 0 each time" \
    equals "$(printf '%s\n' "${ended[@]}" | sort | uniq -c | xargs)" "20 0"
finish
