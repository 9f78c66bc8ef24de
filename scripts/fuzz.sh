#!/usr/bin/env bash
# Builds the fuzz targets (preset fuzz: clang, libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs each for SECONDS seconds (default 30),
# from the seed inputs in tests/fuzz/corpus/<name>, which include every input
# that once failed. Inputs that find new paths are kept in
# build/fuzz/corpus/<name>, so a later run goes on from there; an input that
# breaks a check is saved as build/fuzz/failures/<name>-*, and the script fails.
# Usage: scripts/fuzz.sh [SECONDS [NAME...]]
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-30}
shift || true
names=("$@")
[ "${#names[@]}" -gt 0 ] || names=(mount_table udev_record volume_identifier device_number jpeg_image)

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz --parallel "$(nproc)"

build=build/fuzz
mkdir -p "$build/failures"
status=0
for name in "${names[@]}"; do
    corpus=$build/corpus/$name
    mkdir -p "$corpus"
    options=(-max_total_time="$seconds" -artifact_prefix="$build/failures/$name-" -print_final_stats=1)
    [ ! -f "tests/fuzz/$name.dict" ] || options+=(-dict="tests/fuzz/$name.dict")
    log=$build/$name.log
    echo "=== fuzz: $name for ${seconds}s"
    if "$build/tests/fuzz/fuzz_$name" "${options[@]}" "$corpus" "tests/fuzz/corpus/$name" >"$log" 2>&1; then
        grep -E '^stat::number_of_executed_units|^stat::new_units_added' "$log" | tr '\n' ' '
        echo
    else
        echo "FAIL fuzz $name: the input is in $build/failures/; the end of $log:" >&2
        tail -n 40 "$log" >&2
        status=1
    fi
done
exit "$status"
