#!/usr/bin/env bash
# The program starts no process and writes nothing, even on a bare session
# (ssh -X, a bare X server): run under strace -f with a fresh HOME, no session
# bus and no XDG_RUNTIME_DIR, shown and closed again, it must not create a file
# or directory, open anything for writing outside /dev, bind a socket to a
# path or start a process, and nothing of it may run on after it has closed;
# nor does it look for image-format plugins, which it does not need.
# Without an X display it says so in one line and ends with status 1.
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

echo "# no X display"
# Unset, and a display number no X server uses.
unused=:65000
[ ! -e "/tmp/.X11-unix/X${unused#:}" ] || { echo "FAIL display $unused is in use" >&2; exit 1; }
for display in "" "$unused"; do
    status=0
    env -u DISPLAY ${display:+DISPLAY=$display} ASAN_OPTIONS=detect_leaks=0 "$program" \
        >"$e2e_scratch/out" 2>"$e2e_scratch/err" </dev/null || status=$?
    what=${display:-unset}
    check "DISPLAY $what: exit status 1" equals "$status" 1
    check "DISPLAY $what: one line on standard error" equals "$(wc -l <"$e2e_scratch/err")" 1
    check "DISPLAY $what: it says the display is missing" matches "$(cat "$e2e_scratch/err")" '^velquarin: cannot show the window: .*display'
    check "DISPLAY $what: nothing on standard output" equals "$(wc -c <"$e2e_scratch/out")" 0
done
finish
