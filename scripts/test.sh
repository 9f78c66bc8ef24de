#!/usr/bin/env bash
# Installs what is missing, checks the C++ formatting, then builds and runs
# every test: the Linux program in the debug build (AddressSanitizer and
# UndefinedBehaviorSanitizer) and in the release build that users build
# (where the install and package tests run too, on the Debian packages that
# dpkg-buildpackage builds), and the Windows program, cross-built with
# MinGW-w64 and run under Wine; the last two in
# build/release-tests and build/windows-tests, beside the users' own builds.
# The tests that need an X server get a virtual one with a window manager.
# Then each fuzz target runs for 30 seconds (scripts/fuzz.sh).
# In CI (CI=true), or with VELQUARIN_CHECK_REPRODUCIBLE=1, it also builds the
# last commit twice and compares the .debs and Velquarin.exe byte for byte.
# --release-checks runs only what can differ from one Debian release to the
# next: the format check, the release-tests and windows-tests presets (with
# the package checks) and the reproducibility check. The sanitizers and the
# fuzzers test the code, which is the same on every release.
# Usage: scripts/test.sh [--release-checks]
set -euo pipefail
cd "$(dirname "$0")/.."

presets=(debug release-tests windows-tests)
fuzz=true
case "${1:-}" in
    "") ;;
    --release-checks)
        presets=(release-tests windows-tests)
        fuzz=false
        ;;
    *) echo "usage: $0 [--release-checks]" >&2; exit 2 ;;
esac

scripts/install-deps.sh test

echo "=== format"
# One formatter version, which Debian 12 and 13 both ship: another version
# formats some code differently, and the check must say the same everywhere.
git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format-19 --dry-run -Werror

jobs=$(nproc)
# The tests build in folders of their own: release-tests and windows-tests
# are the release and windows presets, which users build, with the tests on
# and warnings as errors. build/release and build/windows stay as users left
# them, so that `cmake --build --preset release` builds no test afterwards.
user_caches() { { cat build/release/CMakeCache.txt build/windows/CMakeCache.txt 2>/dev/null || true; } | sha256sum; }
caches_before=$(user_caches)
for preset in "${presets[@]}"; do
    echo "=== $preset: build"
    cmake --preset "$preset"
    cmake --build --preset "$preset" --parallel "$jobs"
done
[ "$(user_caches)" = "$caches_before" ] || { echo "test.sh: the tests' builds changed build/release or build/windows" >&2; exit 1; }

run_tests() {
    local status=0
    [ -n "$test_presets" ] || { echo "test.sh: no preset to test" >&2; return 1; }
    for preset in $test_presets; do
        echo "=== $preset: test"
        ctest --preset "$preset" --parallel "$jobs" || status=1
    done
    return "$status"
}
export -f run_tests
export jobs
# An array cannot be exported: the presets go to run_tests as one word list.
export test_presets="${presets[*]}"
status=0
scripts/with-display.sh --virtual bash -c run_tests || status=1
# Every full run fuzzes each fuzz target for a bounded time.
! $fuzz || scripts/fuzz.sh 30 || status=1

if [ "${VELQUARIN_CHECK_REPRODUCIBLE:-}" = 1 ] || { [ "${CI:-}" = true ] && [ "${VELQUARIN_CHECK_REPRODUCIBLE:-}" != 0 ]; }; then
    echo "=== reproducible builds"
    scripts/check-reproducible.sh || status=1
fi
exit "$status"
