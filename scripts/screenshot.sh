#!/usr/bin/env bash
# Starts the program, waits for its window and saves a picture of it, frame
# included. Without a display it runs itself under a fresh Xvfb with openbox.
# Usage: screenshot.sh PROGRAM [OUTPUT.png]   (default docs/screenshot.png)
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
program=${1:?usage: screenshot.sh PROGRAM [OUTPUT.png]}
output=${2:-$here/../docs/screenshot.png}

if [ -z "${VELQUARIN_SCREENSHOT_DISPLAY:-}" ]; then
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
    XDG_CONFIG_HOME=$config "$here/with-display.sh" "$0" "$@"
    exit
fi

mkdir -p "$(dirname "$output")"
"$program" &
pid=$!
trap 'kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true' EXIT

window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Velquarin 2000 - Tolbrena$' | head -n 1)
# Let the window manager finish the frame and the window paint its numbers.
sleep 1
import -frame -window "$window" "$output"
echo "Screenshot saved to $output"
