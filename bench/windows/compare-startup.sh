#!/usr/bin/env bash
# Times Velquarin.exe's start-up, and that of its window with a lookup that
# answers at once, against a minimal window with the same controls, under Wine in a fresh 32-bit prefix whose drives C and D have
# serial numbers, on a virtual X display. Build first:
#   cmake --preset windows -DVELQUARIN_BENCH=ON && cmake --build --preset windows
# Usage: bench/windows/compare-startup.sh [ROUNDS [BUILD_FOLDER]]
#   (default 20 rounds, build/windows)
set -euo pipefail
cd "$(dirname "$0")/../.."
rounds=${1:-20}
build=$(realpath "${2:-build/windows}")
for program in bench/windows/bench_startup.exe bench/windows/minimal_form1.exe \
    bench/windows/fixed_answer_velquarin.exe src/window/win32/Velquarin.exe; do
    [ -f "$build/$program" ] || { echo "no $build/$program: build with -DVELQUARIN_BENCH=ON first" >&2; exit 1; }
done
root=$build/bench/windows/wine
export VELQUARIN_WINE_TEMPLATE=$root/template VELQUARIN_WINE_PREFIX=$root/startup
export VELQUARIN_WINE_SETUP="serial:c:1234ABCD drive:d serial:d:89ABCDEF"
tests/windows/wine-prefix.sh "$VELQUARIN_WINE_TEMPLATE"
scripts/with-display.sh --virtual tests/windows/wine-run.sh "$build/bench/windows/bench_startup.exe" "$rounds" \
    "$build/src/window/win32/Velquarin.exe" "$build/bench/windows/fixed_answer_velquarin.exe" \
    "$build/bench/windows/minimal_form1.exe"
