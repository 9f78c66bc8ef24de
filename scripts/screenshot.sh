#!/usr/bin/env bash
# Starts the program, waits for its window, saves a picture of it, frame
# included, and ends the program. Uses the display in DISPLAY when one answers;
# else it runs itself under a fresh Xvfb with openbox.
# Usage: screenshot.sh OUTPUT.png PROGRAM [ARG...]
#   e.g. screenshot.sh docs/screenshot.png build/release/bin/velquarin
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
[ $# -ge 2 ] || { echo "usage: $0 OUTPUT.png PROGRAM [ARG...]" >&2; exit 2; }
output=$1
shift

if [ -z "${VELQUARIN_SCREENSHOT_DISPLAY:-}" ] && ! { [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; }; then
    export VELQUARIN_SCREENSHOT_DISPLAY=1
    # openbox draws minimise and maximise buttons whatever a window asks for;
    # desktops that honour the window's hints show the close box only, and so
    # does the openbox of a display started here.
    config=$(mktemp -d)
    trap 'rm -rf "$config"' EXIT
    mkdir -p "$config/openbox"
    cat >"$config/openbox/rc.xml" <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <theme><titleLayout>NLC</titleLayout></theme>
</openbox_config>
XML
    XDG_CONFIG_HOME=$config "$here/with-display.sh" --virtual "$0" "$output" "$@"
    exit
fi

mkdir -p "$(dirname "$output")"
# On a display of its own the pointer starts in the middle of the screen,
# over the centred window, where it would call up a field's tooltip.
[ -z "${VELQUARIN_SCREENSHOT_DISPLAY:-}" ] || xdotool mousemove 0 0
"$@" &
pid=$!
trap 'kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true' EXIT

# Asked again and again rather than with --sync: xdotool gives up at the first
# window that goes away while it looks, as Wine's do while it makes a new
# prefix.
window=
for _ in $(seq 300); do
    window=$(xdotool search --onlyvisible --name '^Velquarin 2000 - Tolbrena$' 2>/dev/null | head -n 1) || true
    [ -z "$window" ] || break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.2
done
[ -n "$window" ] || { echo "screenshot: the window did not appear" >&2; exit 1; }
# Let the window manager finish the frame and the window paint its numbers.
sleep 1.5
import -frame -window "$window" "$output"
echo "Screenshot saved to $output"
