#!/usr/bin/env bash
# The program as a screen reader reads it, through AT-SPI with a real client
# (python3-pyatspi), on desktops that never give the window the focus (no
# window manager; openbox opening new windows unfocused) and on one that does:
# the names of the fields and the photograph, the fields' descriptions (their
# tooltips), and the serial numbers in the fields, which the window shows from
# its first showing whether or not it is focused.
# Starts its own X servers, session bus and accessibility bus.
# Usage: screen-reader-e2e.sh PROGRAM
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tests/e2e/lib.sh
. "$here/lib.sh"
program=${1:?usage: screen-reader-e2e.sh PROGRAM}
export LSAN_OPTIONS="suppressions=$here/lsan-suppressions.txt:print_suppressions=0"
unset QT_QPA_PLATFORM QT_SCALE_FACTOR QT_FONT_DPI AT_SPI_BUS_ADDRESS

# A session of its own: the buses keep their sockets and caches here.
export HOME=$e2e_scratch/home XDG_RUNTIME_DIR=$e2e_scratch/runtime
mkdir -p "$HOME" && mkdir -m 0700 "$XDG_RUNTIME_DIR"
dbus-daemon --session --nofork --print-address 3 3>"$e2e_scratch/bus-address" 2>/dev/null &
started "$!"
for _ in $(seq 100); do [ -s "$e2e_scratch/bus-address" ] && break; sleep 0.1; done
DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$e2e_scratch/bus-address")
export DBUS_SESSION_BUS_ADDRESS
/usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
started "$!"

cat >"$e2e_scratch/unfocused.xml" <<'XML'
<?xml version="1.0"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <focus><focusNew>no</focusNew></focus>
</openbox_config>
XML

# The n-th accessible object of a role, in the window's order: its name,
# description and text, apart by the unit separator, which unlike a tab keeps
# empty fields when read splits them.
accessible() { awk -F '\t' -v role="$1" -v n="$2" '$1 == role && ++seen == n { print $2 "\037" $3 "\037" $4 }' "$tree"; }

# What Windows' tools print for a volume serial number: 89AB-CDEF.
hex_serial() { local hex; hex=$(printf '%08X' $(($1 & 0xFFFFFFFF))); echo "${hex:0:4}-${hex:4:4}"; }

for desktop in "no window manager" "openbox, new windows unfocused" "openbox"; do
    echo "# $desktop"
    start_x_server
    case $desktop in
        "openbox, new windows unfocused") start_window_manager openbox "$e2e_scratch/unfocused.xml" ;;
        openbox) start_window_manager openbox ;;
    esac
    QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$program" >"$e2e_scratch/program.log" 2>&1 &
    pid=$!
    started "$pid"
    window=$(find_window '^Velquarin 2000 - Tolbrena$')
    check "window appears" test -n "$window"
    [ -n "$window" ] || { cat "$e2e_scratch/program.log" >&2; exit 1; }
    tree=$e2e_scratch/tree
    /usr/bin/python3 "$here/accessible-tree.py" velquarin >"$tree"
    if [ "$desktop" != openbox ]; then
        check "nobody focused the window" test "$(xdotool getwindowfocus 2>/dev/null)" != "$window"
    fi

    IFS=$'\037' read -r name description text < <(accessible text 1) || true
    check "Text1 holds the serial number of C" matches "$text" '^-?[1-9][0-9]*$|^0$'
    check "Text1 is read as the serial number of drive C" equals "$name" "Serial number of drive C"
    if [[ $text =~ ^-?[0-9]+$ ]]; then
        check "Text1 is described as its tooltip, with the number as Windows prints it" \
            equals "$description" "Serial number of drive C: $(hex_serial "$text")"
    fi
    IFS=$'\037' read -r name description text < <(accessible text 2) || true
    check "Text2 holds the serial number of D, or nothing" matches "$text" '^(-?[1-9][0-9]*|0|)$'
    check "Text2 is read as the serial number of drive D" equals "$name" "Serial number of drive D"
    check "Text2's description names its drive" matches "$description" '^Serial number of drive D(: [0-9A-F]{4}-[0-9A-F]{4})?$'
    IFS=$'\037' read -r name _ < <(accessible image 1) || true
    check "Picture1 is read as the product photograph" equals "$name" "Velquarin 2000 product photograph"
    labels=$(awk -F '\t' '$1 == "label" { printf "%s|", $2 }' "$tree")
    check "the labels are read as their texts, top to bottom" \
        equals "$labels" "powered by|Velquarin|Serial numbers at a glance|www.tolbrena.com|"
    kill "$pid"
done
finish
