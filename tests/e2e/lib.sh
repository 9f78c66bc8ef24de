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

find_window() { timeout "${2:-20}" xdotool search --sync --onlyvisible --name "$1" 2>/dev/null | head -n 1; }
property() { xprop -id "$1" -notype "$2" | sed -e "s/^$2[^=]*= *//"; }
geometry() { xwininfo -id "$1" | sed -n "s/^ *$2: *//p"; }
# The client area as "left top width height".
placement() {
    echo "$(geometry "$1" 'Absolute upper-left X') $(geometry "$1" 'Absolute upper-left Y')" \
        "$(geometry "$1" Width) $(geometry "$1" Height)"
}

# The colour at a point as "r,g,b".
pixel() { convert "$1" -crop "1x1+$2+$3" +repage -format '%[fx:round(255*r)],%[fx:round(255*g)],%[fx:round(255*b)]' info:; }

# Starts a fresh Xvfb at 96 dpi and points DISPLAY at it. -noreset: settings
# such as Xft.dpi stay when the last client leaves.
start_x_server() { start_xvfb e2e_pids -noreset || exit 1; }

# Starts a window manager on DISPLAY and waits until it has taken over:
# start_window_manager openbox|fluxbox [openbox rc file]
start_window_manager() {
    case $1 in
        openbox) openbox --sm-disable ${2:+--config-file "$2"} >/dev/null 2>&1 & ;;
        # fluxbox keeps its settings in $HOME/.fluxbox: a scratch one, in
        # which the style sets no wallpaper (that would start a helper).
        fluxbox)
            mkdir -p "$e2e_scratch/fluxbox-home/.fluxbox"
            echo 'background: none' >"$e2e_scratch/fluxbox-home/.fluxbox/overlay"
            HOME=$e2e_scratch/fluxbox-home fluxbox >/dev/null 2>&1 &
            ;;
    esac
    started "$!"
    window_manager_ready || { echo "$1 did not start" >&2; exit 1; }
}

# Waits up to ten seconds for a process started here to end and sets
# exit_code to its exit status, or to "timeout".
wait_for_exit() {
    exit_code=0
    timeout "${2:-10}" tail --pid="$1" -f /dev/null || { exit_code=timeout; return 0; }
    wait "$1" || exit_code=$?
}
