#!/usr/bin/env bash
# The program starts no process and writes nothing, even on a bare session
# (ssh -X, a bare X server): run under strace -f with a fresh HOME, no session
# bus and no XDG_RUNTIME_DIR, shown and closed again, it must not create a file
# or directory, open anything for writing outside /dev, bind a socket to a
# path or start a process, and nothing of it may run on after it has closed;
# nor does it look for image-format plugins, which it does not need.
# Where there is no display it can show the window on, it says why in one line
# and ends with status 1.
# Starts its own X server. Usage: silent-start-e2e.sh PROGRAM
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tests/e2e/lib.sh
. "$here/lib.sh"
program=${1:?usage: silent-start-e2e.sh PROGRAM}

start_x_server
start_window_manager openbox
home=$e2e_scratch/home
mkdir "$home"
trace=$e2e_scratch/trace
# LeakSanitizer cannot work under strace.
bare_session=(env -i PATH=/usr/bin:/bin HOME="$home" USER="$(id -un)" LOGNAME="$(id -un)" DISPLAY="$DISPLAY"
    ASAN_OPTIONS=detect_leaks=0)

echo "# shown and closed under strace"
"${bare_session[@]}" strace -f -qq -s 256 -o "$trace" -e signal=none \
    -e trace=%file,%process,bind "$program" >"$e2e_scratch/program.log" 2>&1 &
traced=$!
started "$traced"
window=$(find_window '^Velquarin 2000 - Tolbrena$')
check "window appears" test -n "$window"
[ -n "$window" ] || { cat "$e2e_scratch/program.log" >&2; exit 1; }
sleep 1
wmctrl -i -c "$window"
# strace ends when the last process it follows has ended, with the status of
# the program.
wait_for_exit "$traced" 20
check "the program ends with status 0, and nothing of it runs on" equals "$exit_code" 0

# strace -f prefixes every line with the process id.
calls() { grep -E "^[0-9]+ +($1)\(" "$trace" || true; }
outside_dev() { grep -Ev "\(\"/dev/|\(AT_FDCWD, \"/dev/" || true; }
check "one program started, no other" equals "$(calls 'execve|execveat' | wc -l)" 1
check "no process created, only threads" equals "$(calls 'fork|vfork|clone|clone3' | grep -v CLONE_THREAD)" ""
check "no directory created" equals "$(calls 'mkdir|mkdirat' | outside_dev)" ""
check "no file created or opened for writing" \
    equals "$(calls 'open|openat|openat2|creat' | grep -E 'O_WRONLY|O_RDWR|O_CREAT|O_TRUNC|creat\(' | outside_dev)" ""
check "no file renamed, linked, removed or changed" \
    equals "$(calls 'rename|renameat|renameat2|link|linkat|symlink|symlinkat|unlink|unlinkat|rmdir|mknod|mknodat|truncate|chmod|fchmodat|chown|fchownat|lchown|utimensat' | outside_dev)" ""
check "no socket bound to a path" equals "$(calls bind | grep 'sun_path="' || true)" ""
check "HOME left empty" equals "$(find "$home" -mindepth 1)" ""
# The photograph and the icon are decoded without Qt's image-format plugins.
check "no image-format plugin looked for" equals "$(grep -F '/imageformats' "$trace" || true)" ""

echo "# no display it can show"
# One line on standard error with the real reason, status 1, with LANG unset
# as in minimal containers and ssh sessions: a display that is unset, that no
# server has, that refuses the connection (no authorisation) or named so with
# Qt's plugin debugging on; a Wayland display without XDG_RUNTIME_DIR, and
# one without Qt's Wayland plugin.
unused=:65000
[ ! -e "/tmp/.X11-unix/X${unused#:}" ] || { echo "FAIL display $unused is in use" >&2; exit 1; }
xauth -q -f "$e2e_scratch/server-cookie" add :0 . 0123456789abcdef0123456789abcdef
: >"$e2e_scratch/no-cookie"
session=$DISPLAY
start_xvfb e2e_pids -auth "$e2e_scratch/server-cookie" || exit 1
refusing=$DISPLAY
export DISPLAY=$session
runtime=$e2e_scratch/runtime
mkdir -m 0700 "$runtime"

# shown_nowhere WHAT REASON [SETTING...]: runs the program with env's
# settings (unset ones first), LANG unset, under the command in the array
# wrapper if any, and checks the line it ends with.
wrapper=()
shown_nowhere() {
    local what=$1 reason=$2 status=0
    shift 2
    "${wrapper[@]}" env -u LANG -u LC_ALL -u LC_CTYPE -u LC_MESSAGES -u LANGUAGE "$@" ASAN_OPTIONS=detect_leaks=0 \
        "$program" >"$e2e_scratch/out" 2>"$e2e_scratch/err" </dev/null || status=$?
    check "$what: exit status 1" equals "$status" 1
    check "$what: one line on standard error" equals "$(wc -l <"$e2e_scratch/err")" 1
    check "$what: it says why" matches "$(sed -n 's/^velquarin: cannot show the window: //p' "$e2e_scratch/err")" \
        "$reason"
    check "$what: nothing on standard output" equals "$(wc -c <"$e2e_scratch/out")" 0
}

shown_nowhere "DISPLAY unset" '^no X display is set' -u DISPLAY -u WAYLAND_DISPLAY
shown_nowhere "DISPLAY empty" '^no X display is set' -u WAYLAND_DISPLAY DISPLAY=
shown_nowhere "DISPLAY $unused, no server" "^could not connect to display $unused\$" -u WAYLAND_DISPLAY DISPLAY=$unused
shown_nowhere "DISPLAY $unused, Qt's plugin debugging on" "^could not connect to display $unused\$" \
    -u WAYLAND_DISPLAY DISPLAY=$unused QT_DEBUG_PLUGINS=1
shown_nowhere "X server refusing the connection" "^could not connect to display $refusing: Authorization required" \
    -u WAYLAND_DISPLAY DISPLAY="$refusing" XAUTHORITY="$e2e_scratch/no-cookie"
shown_nowhere "Wayland without XDG_RUNTIME_DIR" \
    '^the Wayland display wayland-e2e cannot be found, since XDG_RUNTIME_DIR is not set$' \
    -u DISPLAY -u XDG_RUNTIME_DIR WAYLAND_DISPLAY=wayland-e2e
# Where qt6-wayland is installed, its plugins are hidden under an empty
# folder, in a mount namespace of the program's own, which takes root.
plugin=$(dpkg -L qt6-wayland 2>/dev/null | grep -m 1 '/platforms/libqwayland' || true)
if [ -n "$plugin" ] && [ "$(id -u)" -ne 0 ]; then
    echo "SKIP (not root) Wayland with Qt's Wayland plugin hidden"
else
    # shellcheck disable=SC2016 # the inner shell expands them
    [ -z "$plugin" ] || wrapper=(unshare -m --propagation private
        sh -c 'mount -t tmpfs none "$1" && shift && exec "$@"' hide "$(dirname "$plugin")")
    shown_nowhere "Wayland without Qt's Wayland plugin" 'qt6-wayland\)$' \
        -u DISPLAY XDG_RUNTIME_DIR="$runtime" WAYLAND_DISPLAY=wayland-e2e
fi

echo "# a display that never answers, and a start that stalls"
# The program gives up after 10 s: the cases run side by side, and one that
# still runs after 30 s hangs. A listener on 127.0.0.1:60NN that accepts X
# connections and never writes, and an X server stopped with SIGSTOP.
python3 -c '
import socket
listener = socket.socket()
for number in range(50, 100):
    try:
        listener.bind(("127.0.0.1", 6000 + number))
        break
    except OSError:
        pass
listener.listen(8)
print(number, flush=True)
held = []
while True:
    held.append(listener.accept())
' >"$e2e_scratch/listener" &
started "$!"
for _ in $(seq 50); do [ -s "$e2e_scratch/listener" ] && break; sleep 0.1; done
silent=127.0.0.1:$(cat "$e2e_scratch/listener")
start_xvfb e2e_pids || exit 1
stopped=$DISPLAY
stopped_server=${e2e_pids[-1]}
export DISPLAY=$session
kill -STOP "$stopped_server"

# stalls NAME [COMMAND...]: runs the program in the background, LANG unset,
# under the command if any; its output, and its status once it ends, go to
# files named after NAME.
stalling=()
stalls() {
    local name=$1
    shift
    (
        status=0
        timeout 30 "$@" env -u LANG -u LC_ALL ASAN_OPTIONS=detect_leaks=0 "$program" >"$e2e_scratch/$name.out" \
            2>"$e2e_scratch/$name.err" </dev/null || status=$?
        echo "$status" >"$e2e_scratch/$name.status"
    ) &
    stalling+=("$!")
}
# stalled NAME WHAT REASON [LINES]: checks how the run NAME ended: status 1,
# the program's line last on standard error, and LINES lines there in all.
stalled() {
    local name=$1 what=$2 reason=$3 lines=${4:-}
    check "$what: exit status 1" equals "$(cat "$e2e_scratch/$name.status")" 1
    [ -z "$lines" ] ||
        check "$what: $lines line(s) on standard error" equals "$(wc -l <"$e2e_scratch/$name.err")" "$lines"
    check "$what: it says why" matches \
        "$(tail -n 1 "$e2e_scratch/$name.err" | sed -n 's/^velquarin: cannot show the window: //p')" "$reason"
    check "$what: nothing on standard output" equals "$(wc -c <"$e2e_scratch/$name.out")" 0
}
no_answer() { echo "^the X display ${1//./[.]} does not answer \(no reply within 10 s\)\$"; }

stalls listener env DISPLAY="$silent"
stalls stopped env DISPLAY="$stopped"
# Between about 88 and 102 MB of address space Qt cannot start a thread it
# then waits for; 90 MB stalls on Debian 12 and 13. AddressSanitizer needs far
# more address space than that.
limited=false
if ldd "$program" | grep -q libasan; then
    echo "SKIP (AddressSanitizer) a start under ulimit -v"
else
    limited=true
    # shellcheck disable=SC2016 # the inner shell expands it
    stalls limited bash -c 'ulimit -v 90000 && exec "$@"' limit
fi
wait "${stalling[0]}" "${stalling[1]}" || true
kill -CONT "$stopped_server"
stalled listener "a listener that never answers" "$(no_answer "$silent")" 1
stalled stopped "a stopped X server" "$(no_answer "$stopped")" 1
if $limited; then
    # Where the band lies elsewhere, the window shows: nothing stalled.
    window=$(find_window '^Velquarin 2000 - Tolbrena$' 1 || true)
    if [ -n "$window" ]; then
        echo "SKIP the start does not stall under ulimit -v 90000 here"
        wmctrl -i -c "$window"
        wait "${stalling[2]}" || true
    else
        wait "${stalling[2]}" || true
        stalled limited "under ulimit -v 90000" \
            "($(no_answer "$session")|^the start stalled for 10 s before the window was shown on the X display $session\$)" 1
    fi
fi

echo "# on a session bus that can start the desktop portal"
# A bus of its own, which offers the portal and the accessibility bus, each
# recording that it was started. Nothing but the bus itself may be asked.
bus=$e2e_scratch/bus
mkdir -p "$bus/services"
# shellcheck disable=SC2016 # the service script expands it
printf '#!/bin/sh\necho "$1" >>"%s"\n' "$bus/started" >"$bus/service"
chmod +x "$bus/service"
for name in org.freedesktop.portal.Desktop org.a11y.Bus; do
    printf '[D-BUS Service]\nName=%s\nExec=%s %s\n' "$name" "$bus/service" "$name" >"$bus/services/$name.service"
done
cat >"$bus/bus.conf" <<CONFIGURATION
<busconfig>
  <type>session</type>
  <listen>unix:path=$bus/socket</listen>
  <servicedir>$bus/services</servicedir>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
CONFIGURATION
dbus-daemon --config-file="$bus/bus.conf" --nofork --print-address 3 3>"$bus/address" 2>/dev/null &
started "$!"
for _ in $(seq 100); do [ -s "$bus/address" ] && break; sleep 0.1; done
export DBUS_SESSION_BUS_ADDRESS=unix:path=$bus/socket
dbus-monitor >"$bus/monitor" 2>&1 &
started "$!"
for _ in $(seq 100); do [ -s "$bus/monitor" ] && break; sleep 0.1; done
start_program
wmctrl -i -c "$window"
wait_for_exit "$pid" 20
check "on that bus: the program ends with status 0" equals "$exit_code" 0
check "no service started" equals "$(cat "$bus/started" 2>/dev/null)" ""
check "nothing asked of any other than the bus itself" \
    equals "$(grep '^method call' "$bus/monitor" | grep -v 'destination=org.freedesktop.DBus ' || true)" ""
unset DBUS_SESSION_BUS_ADDRESS
finish
