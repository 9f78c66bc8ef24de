#!/usr/bin/env bash
# Runs a command with an X display: the current one when DISPLAY is set and
# answers, else (or always, with --virtual) a fresh Xvfb at 96 dpi with openbox
# as window manager, both stopped afterwards.
# Usage: with-display.sh [--virtual] COMMAND [ARG...]
set -euo pipefail

virtual=false
if [ "${1:-}" = --virtual ]; then
    virtual=true
    shift
fi
if ! $virtual && [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
    exec "$@"
fi

# shellcheck source=scripts/x-server.sh
. "$(dirname "$0")/x-server.sh"
pids=()
stop() {
    kill "${pids[@]}" 2>/dev/null || true
    wait 2>/dev/null || true
}
trap stop EXIT
start_xvfb pids || exit 1

openbox --sm-disable >/dev/null 2>&1 &
pids+=("$!")
window_manager_ready || true

"$@"
