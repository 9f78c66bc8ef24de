#!/usr/bin/env bash
# The window's state under the window managers of the big desktops and those
# that keep a state themselves: GNOME's (mutter), GNOME Flashback's
# (metacity), KDE's (kwin_x11), jwm, xmonad, herbstluftwm, matchbox and
# awesome 4.3, which keeps a maximise it is asked to leave, so that the window
# is withdrawn and mapped again, and must show what it painted. Each case is
# one request to one window manager ("shown" is the window as it first
# appears); after it the window must be in its normal state, kept out of the
# taskbar, with each state atom named once and nothing stale, at its place and
# in its frame; GNOME on Wayland ("mutter-wayland", headless) runs it through
# its XWayland. Tiled by the user (i3, xmonad), the window gets more room than
# its size, all of which must show the form's ground. Under an awesome that
# maximises it whenever it takes it in, it is withdrawn once at most.
# (window-managers-e2e.sh asks icewm, fluxbox, xfwm4 and twm everything.)
# Starts its own X servers. Usage: window-manager-states-e2e.sh PROGRAM
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tests/e2e/lib.sh
. "$here/lib.sh"
program=${1:?usage: window-manager-states-e2e.sh PROGRAM}
export LSAN_OPTIONS="suppressions=$here/lsan-suppressions.txt:print_suppressions=0"
unset QT_QPA_PLATFORM QT_SCALE_FACTOR QT_FONT_DPI

declare -A requests=(
    [minimised]="xdotool windowminimize WINDOW"
    [shaded]="wmctrl -i -r WINDOW -b add,shaded"
    [resized]="xdotool windowsize WINDOW 600 400"
    [maximised]="wmctrl -i -r WINDOW -b add,maximized_vert,maximized_horz"
    [maximised vertically]="wmctrl -i -r WINDOW -b add,maximized_vert"
    [tiled]=""
)
# How each tiling window manager's user tiles the focused window.
declare -A tile=([i3]="i3-msg -q [id=WINDOW] floating disable" [xmonad]="xdotool key --clearmodifiers alt+t")
# "manager: case", in order; the cases of one window manager share its start.
cases=(
    "mutter: shown"
    "mutter: minimised"
    "mutter-wayland: shown"
    "metacity: minimised"
    "metacity: shaded"
    "kwin_x11: minimised"
    "kwin_x11: shaded"
    "jwm: minimised"
    "xmonad: shown"
    "xmonad: minimised"
    "xmonad: resized"
    "xmonad: resized"
    "xmonad: tiled"
    "i3: tiled"
    "herbstluftwm: shown"
    "herbstluftwm: resized"
    "herbstluftwm: resized"
    "matchbox-window-manager: resized"
    "matchbox-window-manager: minimised"
    "awesome: maximised"
    "awesome: maximised vertically"
    "awesome: maximised"
)
# Window managers under which the window is withdrawn and mapped again.
mapped_again=(awesome)

window_state() { property "$1" WM_STATE | sed -n 's/.*window state: *//p'; }

# Checks the window after a case: what, then the placement and frame it had
# when it was first shown.
check_state() {
    local state
    state=$(property "$window" _NET_WM_STATE)
    check "$1: in its normal state" equals "$(window_state "$window")" Normal
    # Where the window manager keeps no such state (matchbox), it may drop it.
    [ "$skips_taskbar" = no ] ||
        check "$1: out of the taskbar, once" equals "$(grep -o _NET_WM_STATE_SKIP_TASKBAR <<<"$state" | wc -l)" 1
    check "$1: no state named twice" equals "$(tr -d ' ' <<<"$state" | tr , '\n' | sort | uniq -d)" ""
    check "$1: neither full-screen, maximised, shaded nor hidden" \
        lacks "$state" 'FULLSCREEN|MAXIMIZED|SHADED|HIDDEN'
    check "$1: at its place and size" equals "$(placement "$window")" "$2"
    check "$1: in its frame" equals "$(property "$window" _NET_FRAME_EXTENTS)" "$3"
}

# Checks that the window shows what it painted: the D field's white ground,
# not the form's dark grey one that the X server fills an unpainted window with.
check_painted() {
    local left top
    read -r left top _ _ < <(placement "$window")
    import -window root "$e2e_scratch/root.png"
    check "$1: painted" equals "$(pixel "$e2e_scratch/root.png" "$((left + 100))" "$((top + 64))")" 255,255,255
}

# Waits up to three seconds more for the window to be back in its normal state.
settled() {
    local _
    for _ in $(seq 30); do
        [ "$(window_state "$window")" = Normal ] &&
            [[ ! $(property "$window" _NET_WM_STATE) =~ FULLSCREEN|MAXIMIZED|SHADED|HIDDEN ]] && return 0
        sleep 0.1
    done
    return 1
}

# Checks that the room a tiling window manager gives the window shows the
# form's ground beyond the 410 x 172 the form paints: right of it, below it and
# in the far corner.
check_ground() {
    local left top width height x y
    read -r left top width height < <(placement "$window")
    check "$1: more room than the window's size" matches "$width $height" '^(4[2-9][0-9]|[5-9][0-9][0-9]|1[0-9]{3}) '
    import -window root "$e2e_scratch/root.png"
    for point in "$((left + 420)) $((top + 80))" "$((left + 200)) $((top + 180))" \
        "$((left + width - 2)) $((top + height - 2))"; do
        read -r x y <<<"$point"
        check "$1: the form's ground at $((x - left)),$((y - top))" equals "$(pixel "$e2e_scratch/root.png" "$x" "$y")" \
            64,64,64
    done
}

# Starts mutter as a headless Wayland compositor with XWayland, and points
# DISPLAY at its X server, with the key it gives that server's clients.
start_mutter_wayland() {
    local home=$e2e_scratch/mutter-wayland-home log=$e2e_scratch/window-manager.log _ number
    mkdir -p "$home" "$home/runtime"
    chmod 700 "$home/runtime"
    start_session_bus
    (cd "$home" && HOME=$home XDG_RUNTIME_DIR=$home/runtime DBUS_SESSION_BUS_ADDRESS=$session_bus NO_AT_BRIDGE=1 \
        exec mutter --wayland --headless --virtual-monitor 1280x1024 --wayland-display velquarin-e2e) \
        >/dev/null 2>"$log" &
    started "$!"
    for _ in $(seq 100); do
        number=$(sed -n 's/.*Using public X11 display :\([0-9]*\).*/\1/p' "$log")
        [ -n "$number" ] && break
        sleep 0.1
    done
    [ -n "$number" ] || { echo "mutter's XWayland did not start" >&2; cat "$log" >&2; exit 1; }
    export DISPLAY=:$number XAUTHORITY
    XAUTHORITY=$(find "$home/runtime" -maxdepth 1 -name '.mutter-Xwaylandauth.*' | head -n 1)
    window_manager_ready || { echo "mutter did not start" >&2; exit 1; }
}

# Waits until the window manager has taken the window in (it sets WM_STATE).
managed() {
    local _
    for _ in $(seq 50); do [ -n "$(window_state "$window")" ] && return 0; sleep 0.1; done
    return 1
}

current=""
for row in "${cases[@]}"; do
    manager=${row%%: *} what=${row#*: }
    if [ "$manager" != "$current" ]; then
        [ -z "$current" ] || kill "$pid" || { echo "FAIL the program ended under $current" >&2; exit 1; }
        current=$manager
        echo "# $manager"
        if [ "$manager" = mutter-wayland ]; then
            start_mutter_wayland
        else
            unset XAUTHORITY
            start_x_server
            start_window_manager "$manager"
        fi
        skips_taskbar=yes
        supported=$(xprop -root -notype _NET_SUPPORTED)
        [[ $supported != *=* || $supported == *_NET_WM_STATE_SKIP_TASKBAR* ]] || skips_taskbar=no
        start_program
        managed || { echo "FAIL $manager does not manage the window" >&2; exit 1; }
        place=$(placement "$window")
        frame=$(property "$window" _NET_FRAME_EXTENTS)
    fi
    if [ "$what" = shown ]; then
        check_state "$manager: $what" "$place" "$frame"
        # It takes the window's leader for a parent that is no window of its own.
        check "$manager: the window names no parent" equals \
            "$(grep -o 'Invalid WM_TRANSIENT_FOR.*' "$e2e_scratch/window-manager.log" || true)" ""
        continue
    fi
    command=${requests[$what]}
    [ "$what" != tiled ] || command=${tile[$manager]}
    # shellcheck disable=SC2086
    ${command//WINDOW/$window}
    sleep 1
    if [ "$what" = tiled ]; then
        check_ground "$manager: $what"
    else
        settled || true
        check_state "$manager: $what" "$place" "$frame"
        [[ " ${mapped_again[*]} " != *" $manager "* ]] || check_painted "$manager: $what"
    fi
done
kill "$pid" || { echo "FAIL the program ended under $current" >&2; exit 1; }

# An awesome told to maximise the window whenever it takes it in: the window
# is withdrawn once at most, not again each time it is taken in.
echo "# awesome maximising the window"
start_x_server
mkdir -p "$e2e_scratch/awesome-home/.config/awesome"
sed 's/^awful\.rules\.rules = {/&\n    { rule = { class = "velquarin" }, properties = { maximized = true } },/' \
    /etc/xdg/awesome/rc.lua >"$e2e_scratch/awesome-home/.config/awesome/rc.lua"
start_window_manager awesome
start_program
xev -id "$window" -event structure >"$e2e_scratch/xev.log" &
started "$!"
sleep 3
check "awesome maximising: maximised by its rule" matches "$(property "$window" _NET_WM_STATE)" MAXIMIZED
check "awesome maximising: withdrawn once at most" matches "$(grep -c ^UnmapNotify "$e2e_scratch/xev.log" || true)" '^[01]$'
check "awesome maximising: shown" equals "$(window_state "$window")" Normal
kill "$pid" || { echo "FAIL the program ended under awesome" >&2; exit 1; }
finish
