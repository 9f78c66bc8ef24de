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

# Xvfb picks a free display number itself and writes it to the pipe once it
# accepts connections, so that runs started side by side never collide.
ready=$(mktemp -u)
mkfifo "$ready"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -dpi 96 -nolisten tcp 3>"$ready" >/dev/null 2>&1 &
xvfb=$!
stop() {
    [ -z "${openbox:-}" ] || kill "$openbox" 2>/dev/null || true
    kill "$xvfb" 2>/dev/null || true
    wait 2>/dev/null || true
    rm -f "$ready"
}
trap stop EXIT
number=$(timeout 20 head -n 1 "$ready") || true
[[ $number =~ ^[0-9]+$ ]] || { echo "with-display: Xvfb did not start" >&2; exit 1; }
export DISPLAY=:$number

openbox --sm-disable >/dev/null 2>&1 &
openbox=$!
for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.1
done

"$@"
