#!/usr/bin/env bash
# The presets users build, release and windows, build the programs and no
# test: configured afresh, neither turns the tests on nor registers one with
# ctest. The tests have presets of their own (release-tests, windows-tests)
# in folders of their own.
# Usage: check-user-presets.sh SOURCE_DIR
set -euo pipefail
# shellcheck source=SCRIPTDIR/../e2e/checks.sh
. "$(dirname "$0")/../e2e/checks.sh"

usage="usage: check-user-presets.sh SOURCE_DIR"
source=$(cd "${1:?$usage}" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/velquarin-presets.XXXXXX")
trap 'rm -rf "$work"' EXIT

# cache_entry BUILD NAME: NAME's value in BUILD's cache.
cache_entry() { sed -n "s/^$2:[A-Z]*=//p" "$1/CMakeCache.txt"; }
test_count() { ctest --test-dir "$1" --show-only=json-v1 | python3 -c 'import json, sys; print(len(json.load(sys.stdin)["tests"]))'; }

for preset in release windows; do
    build=$work/$preset
    if ! (cd "$source" && cmake --preset "$preset" -B "$build" >"$work/$preset.log" 2>&1); then
        cat "$work/$preset.log" >&2
        check "the $preset preset configures" false
        continue
    fi
    check "the $preset preset leaves the tests off" equals "$(cache_entry "$build" VELQUARIN_TESTS)" OFF
    check "the $preset preset registers no test" equals "$(test_count "$build")" 0
done
exit $((failures > 0))
