#!/usr/bin/env bash
# velquarin-drives under address-space limits (ulimit -v), swept upward from
# where nothing can start to where it succeeds: at every limit where the
# program runs at all it either succeeds or ends with the window's text for a
# failed allocation and status 1, never with an abort or a crash. Below that
# the kernel (SIGSEGV before a line is run) or the dynamic loader (status 127)
# cannot start it; where those bands lie depends on how the program is linked.
# Usage: memory-limits.sh PROGRAM
set -euo pipefail

program=${1:?usage: memory-limits.sh PROGRAM}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0

# One sweep for one command line, in steps of 8 KiB, until it has succeeded
# at 25 limits in a row.
sweep() {
    local limit=2048 status started=0 errors=0 successes=0 loader_failed=0
    while [ "$successes" -lt 25 ] && [ "$limit" -lt 65536 ]; do
        status=0
        bash -c 'ulimit -v "$1"; shift; exec "$@"' sh "$limit" "$program" "$@" \
            >"$scratch/out" 2>"$scratch/err" || status=$?
        local err
        err=$(cat "$scratch/err")
        case $status in
        0)
            started=1
            successes=$((successes + 1)) ;;
        1)
            started=1
            successes=0
            if [ "$err" = "Error 12: Cannot allocate memory" ] && [ ! -s "$scratch/out" ]; then
                errors=$((errors + 1))
            else
                echo "FAIL at $limit KiB ($*): status 1 with '$err'"
                failures=$((failures + 1))
            fi ;;
        127)
            # The dynamic loader's own words, before the program runs.
            if [ "$started" -eq 0 ] && grep -Eq 'error while loading shared libraries|cannot allocate TLS|Fatal glibc error: cannot allocate memory' <<<"$err"; then
                loader_failed=1
            else
                echo "FAIL at $limit KiB ($*): status 127 with '$err'"
                failures=$((failures + 1))
            fi ;;
        139)
            # The kernel could not give the loader room to start.
            if [ "$started" -ne 0 ] || [ "$loader_failed" -ne 0 ] || [ -n "$err" ]; then
                echo "FAIL at $limit KiB ($*): SIGSEGV with '$err'"
                failures=$((failures + 1))
            fi ;;
        *)
            echo "FAIL at $limit KiB ($*): status $status with '$err'"
            failures=$((failures + 1)) ;;
        esac
        limit=$((limit + 8))
    done
    if [ "$successes" -lt 25 ] || [ "$errors" -eq 0 ]; then
        echo "FAIL ($*): the sweep ended at $limit KiB with $errors failed allocations told and $successes successes in a row"
        failures=$((failures + 1))
    else
        echo "ok   ($*): $errors limits told 'Error 12: Cannot allocate memory', success from $((limit - 25 * 8)) KiB"
    fi
}

sweep
sweep --all --json
sweep C

[ "$failures" -eq 0 ]
