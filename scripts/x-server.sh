# shellcheck shell=bash
# Sourced by the scripts that start X servers of their own (with-display.sh,
# the window's end-to-end tests, the start-up benchmark).

# start_xvfb PIDS [OPTION...]: starts Xvfb at 96 dpi, with the options given,
# adds its process id to the array named PIDS (the caller stops it), and
# points DISPLAY at it once it accepts connections. Xvfb picks a free display
# number itself and writes it to a pipe, so that runs started side by side
# never collide.
start_xvfb() {
    local -n pids_of_caller=$1
    shift
    local pipe number
    pipe=$(mktemp -d) || return 1
    mkfifo "$pipe/ready" || return 1
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -dpi 96 -nolisten tcp "$@" 3>"$pipe/ready" >/dev/null 2>&1 &
    pids_of_caller+=("$!")
    number=$(timeout 20 head -n 1 "$pipe/ready") || true
    rm -rf "$pipe"
    [[ $number =~ ^[0-9]+$ ]] || { echo "Xvfb did not start" >&2; return 1; }
    export DISPLAY=:$number
}

# True once a window manager has taken over DISPLAY, false after ten seconds:
# once it names itself on the root window, or, given a property of the root
# window and a pattern, once that property matches it (twm names nothing).
# window_manager_ready [PROPERTY PATTERN]
window_manager_ready() {
    local property=${1:-_NET_SUPPORTING_WM_CHECK} pattern=${2:-window id} _
    for _ in $(seq 100); do
        xprop -root "$property" 2>/dev/null | grep -q "$pattern" && return 0
        sleep 0.1
    done
    return 1
}
