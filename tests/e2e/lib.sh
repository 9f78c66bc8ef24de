# Shared by the window's end-to-end scripts (sourced): the named checks of
# checks.sh and more of them, readers of X properties and pixels, and X
# servers, window managers and programs started here and stopped when the
# script ends.
# shellcheck shell=bash

# shellcheck source=tests/e2e/checks.sh
. "$(dirname "${BASH_SOURCE[0]}")/checks.sh"
# shellcheck source=scripts/x-server.sh
. "$(dirname "${BASH_SOURCE[0]}")/../../scripts/x-server.sh"
e2e_scratch=$(mktemp -d)
e2e_pids=()

e2e_cleanup() {
    local i
    for ((i = ${#e2e_pids[@]} - 1; i >= 0; i--)); do kill "${e2e_pids[i]}" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$e2e_scratch"
}
trap e2e_cleanup EXIT

# Stops a process started here, remembered by started().
started() { e2e_pids+=("$1"); }

matches() { [[ $1 =~ $2 ]] || { echo "     got '$1', expected /$2/" >&2; return 1; }; }
lacks() { [[ ! $1 =~ $2 ]] || { echo "     got '$1', which has /$2/" >&2; return 1; }; }
near() { local d=$(($1 - $2)); [ "${d#-}" -le "$3" ] || { echo "     got $1, expected $2 +-$3" >&2; return 1; }; }

finish() {
    [ "$failures" -eq 0 ] || { echo "$failures check(s) failed" >&2; exit 1; }
    echo "all checks passed"
}

# The first visible window of that title, waiting up to ${2:-20} seconds. Not
# a frame that mutter 48 draws in a client of its own (mutter-x11-frames),
# which carries its window's title too.
find_window() {
    local id _
    for _ in $(seq $((${2:-20} * 10))); do
        for id in $(xdotool search --onlyvisible --name "$1" 2>/dev/null); do
            xprop -id "$id" -notype WM_CLASS 2>/dev/null | grep -q '"mutter-x11-frames"' || { echo "$id"; return 0; }
        done
        sleep 0.1
    done
}
property() { xprop -id "$1" -notype "$2" | sed -e "s/^$2[^=]*= *//"; }
geometry() { xwininfo -id "$1" | sed -n "s/^ *$2: *//p"; }
# The client area as "left top width height".
placement() {
    echo "$(geometry "$1" 'Absolute upper-left X') $(geometry "$1" 'Absolute upper-left Y')" \
        "$(geometry "$1" Width) $(geometry "$1" Height)"
}

# The colour at a point as "r,g,b".
pixel() { convert "$1" -crop "1x1+$2+$3" +repage -format '%[fx:round(255*r)],%[fx:round(255*g)],%[fx:round(255*b)]' info:; }

# The screen's free area as "left top width height": where the window manager
# names none (awesome, twm), the whole screen but for the edges that docks
# reserve (awesome's bar at the top).
work_area() {
    local area dock
    area=$(xprop -root -notype _NET_WORKAREA | sed -n 's/^_NET_WORKAREA = *//p' | tr -d ,)
    if [ -n "$area" ]; then
        echo "$area" | cut -d ' ' -f 1-4
        return
    fi
    for dock in $(xwininfo -root -children | awk '/^ +0x/ { print $1 }'); do
        xprop -id "$dock" -notype _NET_WM_STRUT_PARTIAL | sed -n 's/^_NET_WM_STRUT_PARTIAL = *//p' | tr -d ,
    done | {
        read -r width height < <(xwininfo -root | awk '/^ *Width:/ { w = $2 } /^ *Height:/ { h = $2 } END { print w, h }')
        awk -v width="$width" -v height="$height" '
            { for (edge = 1; edge <= 4; edge++) if ($edge > reserved[edge]) reserved[edge] = $edge }
            END { print reserved[1] + 0, reserved[3] + 0, width - reserved[1] - reserved[2], height - reserved[3] - reserved[4] }'
    }
}

# Starts a fresh Xvfb at 96 dpi and points DISPLAY at it. -noreset: settings
# such as Xft.dpi stay when the last client leaves.
start_x_server() { start_xvfb e2e_pids -noreset || exit 1; }

# Starts a session bus of its own for a window manager that wants one, stopped
# here, and sets session_bus to its address.
start_session_bus() {
    local file=$e2e_scratch/bus-$RANDOM _
    dbus-daemon --session --nofork --print-address 3 3>"$file" >/dev/null 2>&1 &
    started "$!"
    for _ in $(seq 100); do [ -s "$file" ] && break; sleep 0.1; done
    session_bus=$(head -n 1 "$file")
}

# Starts a window manager on DISPLAY and waits until it has taken over:
# start_window_manager openbox|fluxbox|icewm|xfwm4|twm|mutter|metacity|marco|
#   kwin_x11|jwm|awesome|xmonad|i3|herbstluftwm|matchbox-window-manager
#   [openbox rc file]
# Its standard error goes to window-manager.log in the scratch folder.
start_window_manager() {
    # Each keeps its settings in a scratch HOME of its own, and runs there.
    local home=$e2e_scratch/$1-home log=$e2e_scratch/window-manager.log
    mkdir -p "$home"
    case $1 in
        # GNOME's, GNOME Flashback's, MATE's and KDE's window managers, each
        # with a session bus of its own.
        mutter | metacity | marco | kwin_x11)
            local arguments=(--replace)
            [ "$1" != mutter ] || arguments=(--x11 --replace)
            start_session_bus
            (cd "$home" && HOME=$home DBUS_SESSION_BUS_ADDRESS=$session_bus NO_AT_BRIDGE=1 exec "$1" "${arguments[@]}") \
                >/dev/null 2>"$log" &
            ;;
        i3)
            echo 'font pango:DejaVu Sans 8' >"$home/config"
            (cd "$home" && HOME=$home exec i3 -c "$home/config") >/dev/null 2>"$log" &
            ;;
        # With the settings it comes with, as a new user has them (a window
        # of fixed size floats). A script it runs once it has taken over makes
        # them, so it counts as started only once the panel that script starts
        # last, here one that only says so, has run. (Given --autostart
        # /dev/null, it runs that script all the same.)
        herbstluftwm)
            mkdir -p "$home/.config/herbstluftwm"
            printf '#!/bin/sh\ntouch "%s"\n' "$home/settings-made" >"$home/.config/herbstluftwm/panel.sh"
            chmod +x "$home/.config/herbstluftwm/panel.sh"
            (cd "$home" && HOME=$home exec herbstluftwm --autostart /etc/xdg/herbstluftwm/autostart) \
                >/dev/null 2>"$log" &
            ;;
        jwm | awesome | xmonad | matchbox-window-manager) (cd "$home" && HOME=$home exec "$1") >/dev/null 2>"$log" & ;;
        openbox) openbox --sm-disable ${2:+--config-file "$2"} >/dev/null 2>&1 & ;;
        # A style that sets no wallpaper, which would start a helper.
        fluxbox)
            mkdir -p "$home/.fluxbox"
            echo 'background: none' >"$home/.fluxbox/overlay"
            HOME=$home fluxbox >/dev/null 2>&1 &
            ;;
        icewm) HOME=$home icewm >/dev/null 2>&1 & ;;
        # xfwm4 reads its settings from xfconfd, which its session bus
        # starts: a bus of its own, stopped here, which xfconfd ends with.
        # Without GTK's accessibility bridge, which would start an
        # accessibility bus that outlives them all.
        xfwm4)
            dbus-daemon --session --nofork --print-address 3 3>"$home/bus" 2>/dev/null &
            started "$!"
            local _
            for _ in $(seq 100); do [ -s "$home/bus" ] && break; sleep 0.1; done
            HOME=$home DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$home/bus") NO_AT_BRIDGE=1 \
                xfwm4 --compositor=off >/dev/null 2>&1 &
            ;;
        twm) HOME=$home twm >/dev/null 2>&1 & ;;
    esac
    started "$!"
    # twm sets only the colours it keeps on the root window; xmonad names
    # nothing there, and shows it has taken over only by managing the window.
    case $1 in
        twm) window_manager_ready _MIT_PRIORITY_COLORS = ;;
        xmonad) sleep 1 ;;
        herbstluftwm) window_manager_ready && settings_made "$home/settings-made" ;;
        *) window_manager_ready ;;
    esac || { echo "$1 did not start" >&2; cat "$log" >&2; exit 1; }
    # icewm's task bar takes its share of the screen a moment later.
    [ "$1" != icewm ] || taskbar_ready || { echo "icewm's task bar did not appear" >&2; exit 1; }
}

# True once the file a window manager's settings end with exists, false after
# ten seconds.
settings_made() {
    local _
    for _ in $(seq 100); do [ -e "$1" ] && return 0; sleep 0.1; done
    return 1
}

# True once the work area on the root window leaves room for a task bar, false
# after ten seconds.
taskbar_ready() {
    local _ screen area
    screen=$(xwininfo -root | sed -n 's/^ *Height: *//p')
    for _ in $(seq 100); do
        area=$(xprop -root -notype _NET_WORKAREA 2>/dev/null | sed -n 's/^_NET_WORKAREA = *//p' | cut -d , -f 4 | tr -d ' ')
        [ -n "$area" ] && [ "$area" -lt "$screen" ] && return 0
        sleep 0.1
    done
    return 1
}

# Starts $program, its output in program.log, and sets pid to its process id
# and window to its window's, once that is shown; ends the script where it
# does not appear.
start_program() {
    "$program" >"$e2e_scratch/program.log" 2>&1 &
    pid=$!
    started "$pid"
    window=$(find_window '^Velquarin 2000 - Tolbrena$')
    [ -n "$window" ] || { echo "FAIL the window does not appear" >&2; cat "$e2e_scratch/program.log" >&2; exit 1; }
    sleep 0.5
}

# Waits up to ten seconds for a process started here to end and sets
# exit_code to its exit status, or to "timeout".
wait_for_exit() {
    exit_code=0
    timeout "${2:-10}" tail --pid="$1" -f /dev/null || { exit_code=timeout; return 0; }
    wait "$1" || exit_code=$?
}
