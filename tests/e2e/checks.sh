# shellcheck shell=bash
# Sourced by end-to-end scripts: named checks that count failures.
# check WHAT COMMAND...: runs COMMAND, says ok or FAIL with WHAT.
# fail WHY...: says FAIL with WHY, for a check that is no single command.
# equals GOT EXPECTED: true when both are the same text, else says both.
# The script ends with status $((failures > 0)).
failures=0
check() {
    local what=$1
    shift
    if "$@"; then
        echo "ok   $what"
    else
        echo "FAIL $what" >&2
        failures=$((failures + 1))
    fi
}
fail() {
    echo "FAIL $*" >&2
    failures=$((failures + 1))
}
equals() { [ "$1" = "$2" ] || { echo "     got '$1', expected '$2'" >&2; return 1; }; }
