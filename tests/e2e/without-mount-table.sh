#!/usr/bin/env bash
# Runs a program in a mount namespace of its own whose /proc has no mount
# table: /proc/self/mountinfo, mounts and mountstats are missing, everything
# else of /proc (which the sanitizers and Qt read) is still there. Needs root.
# Usage: without-mount-table.sh PROGRAM [ARG...]
set -euo pipefail

scratch=$(mktemp -d)
trap 'rmdir "$scratch/proc" "$scratch" 2>/dev/null || true' EXIT
mkdir "$scratch/proc"

# exec keeps the shell's process id, so /proc/$$ is the program's own.
unshare -m --propagation private sh -c '
    set -e
    real=$1
    shift
    mount --bind /proc "$real"
    mount -t tmpfs none /proc
    for entry in "$real"/*; do
        name=${entry##*/}
        case $name in [0-9]*|self|thread-self|mounts) continue ;; esac
        ln -s "$entry" "/proc/$name"
    done
    mkdir "/proc/$$"
    for entry in "$real/$$"/*; do
        name=${entry##*/}
        case $name in mounts|mountinfo|mountstats) continue ;; esac
        ln -s "$entry" "/proc/$$/$name"
    done
    ln -s "$$" /proc/self
    ln -s "$$/task/$$" /proc/thread-self
    exec "$@"' sh "$scratch/proc" "$@"
