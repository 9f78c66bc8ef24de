#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test: the Linux program
# in the debug build (AddressSanitizer and UndefinedBehaviorSanitizer) and the
# Windows program, cross-built with MinGW-w64 and run under Wine. The tests that
# need an X server get a virtual one with a window manager.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh test

jobs=$(nproc)
# The debug preset builds the tests itself; the windows preset, which users
# build too, is told to here, and to treat warnings as errors.
declare -A options=(
    [debug]=""
    [windows]="-DVELQUARIN_TESTS=ON -DVELQUARIN_WERROR=ON"
)
for preset in debug windows; do
    echo "=== $preset: build"
    # shellcheck disable=SC2086
    cmake --preset "$preset" ${options[$preset]}
    cmake --build --preset "$preset" --parallel "$jobs"
done

run_tests() {
    local status=0
    for preset in debug windows; do
        echo "=== $preset: test"
        ctest --preset "$preset" --parallel "$jobs" || status=1
    done
    return "$status"
}
export -f run_tests
export jobs
scripts/with-display.sh --virtual bash -c run_tests
