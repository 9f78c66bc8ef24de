#!/usr/bin/env bash
# How long the window takes to show the serial numbers, and how much memory it
# needs for it, against a bare Qt window with the same controls.
#
# Both programs are timed from exec to the moment their window is on the X
# server with its fields filled: the first paint of the top-level window whose
# Text1 no longer holds "Text1", once the X server has answered a request sent
# after it (bench/FirstFrame.h); they end right there. startup_velquarin is the
# program itself (same start-up, the real drive lookup on this machine's mount
# table); startup_bare_window has the same controls, texts and fonts but no
# photograph, icon, window-manager hints or lookup. They run by turns, and the
# medians of the wall time and of the peak resident memory (ru_maxrss) are
# printed with the ratios program / bare window.
#
# Usage: bench/compare-startup.sh [--runs N] [--bind-mounts N] [--window-manager]
#                                 [--no-session-bus] [BUILD_DIR]
#   --runs N           rounds (default 41); each round runs both programs once
#   --bind-mounts N    run both in a private mount namespace of their own
#                      (unshare -m --propagation private) holding N more real
#                      mounts, bind mounts of a folder of "/" on a tmpfs made
#                      by make_bind_mounts, as on a machine with many
#                      containers or snaps; needs root
#   --window-manager   show the windows under openbox instead of a bare X
#                      server
#   --no-session-bus   run without a session bus (as over ssh -X) instead of
#                      with one of their own, as on a desktop
#   BUILD_DIR          a release build with -DVELQUARIN_BENCH=ON
#                      (default build/release)
# The windows go to a fresh Xvfb at 96 dpi, the bus and the runtime directory
# are private to the run; all are started and removed here.
set -euo pipefail

arguments=("$@")
runs=41
bind_mounts=0
window_manager=false
session_bus=true
build=build/release
usage="usage: $0 [--runs N] [--bind-mounts N] [--window-manager] [--no-session-bus] [BUILD_DIR]"
while [ $# -gt 0 ]; do
    case $1 in
        --runs) runs=$2; shift 2 ;;
        --bind-mounts) bind_mounts=$2; shift 2 ;;
        --window-manager) window_manager=true; shift ;;
        --no-session-bus) session_bus=false; shift ;;
        -*) echo "$usage" >&2; exit 2 ;;
        *) build=$1; shift ;;
    esac
done
for program in startup_velquarin startup_bare_window startup_run make_bind_mounts; do
    [ -x "$build/bench/$program" ] || { echo "no $build/bench/$program: build with -DVELQUARIN_BENCH=ON" >&2; exit 1; }
done

# With bind mounts, the script runs again inside a mount namespace of its
# own, where it makes them; they go with the namespace.
if [ "$bind_mounts" -gt 0 ] && [ -z "${VELQUARIN_STARTUP_NAMESPACE:-}" ]; then
    [ "$(id -u)" -eq 0 ] || { echo "--bind-mounts needs root, for a mount namespace" >&2; exit 1; }
    exec env VELQUARIN_STARTUP_NAMESPACE=1 unshare -m --propagation private "$0" "${arguments[@]}"
fi

# shellcheck source=scripts/x-server.sh
. "$(dirname "$0")/../scripts/x-server.sh"
work=$(mktemp -d)
pids=()
stop() {
    local i
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[i]}" 2>/dev/null || true; done
    wait 2>/dev/null || true
    [ "$bind_mounts" -eq 0 ] || umount -l "$work/mounts" 2>/dev/null || true
    rm -rf "$work"
}
trap stop EXIT
# -noreset: the server must not reset between one program and the next.
start_xvfb pids -noreset || exit 1
if $window_manager; then
    openbox --sm-disable >/dev/null 2>&1 &
    pids+=("$!")
    window_manager_ready || true
fi
export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 0700 "$XDG_RUNTIME_DIR"
if $session_bus; then
    dbus-daemon --session --nofork --print-address 3 3>"$work/bus" 2>/dev/null &
    pids+=("$!")
    for _ in $(seq 100); do [ -s "$work/bus" ] && break; sleep 0.1; done
    DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$work/bus")
else
    DBUS_SESSION_BUS_ADDRESS=disabled:
fi
export DBUS_SESSION_BUS_ADDRESS
unset QT_QPA_PLATFORM QT_SCALE_FACTOR QT_FONT_DPI
if [ "$bind_mounts" -gt 0 ]; then
    mkdir "$work/mounts"
    mount -t tmpfs none "$work/mounts"
    "$build/bench/make_bind_mounts" "$bind_mounts" "$build/bench" "$work/mounts"
fi

"$build/bench/startup_run" --runs "$runs" "$build/bench/startup_velquarin" "$build/bench/startup_bare_window"
