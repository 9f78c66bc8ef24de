#!/usr/bin/env bash
# Times one drive lookup against `findmnt -l --tab-file` on the same generated
# 100,000-entry mount table. Usage: bench/compare-findmnt.sh [BUILD_DIR]
# BUILD_DIR is a build of the release preset (default: build/release).
set -euo pipefail

build=${1:-build/release}
entries=${ENTRIES:-100000}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$build/bench/make_mountinfo" "$entries" "$work/mountinfo"
echo "table: $entries entries, $(wc -c <"$work/mountinfo") bytes"
hyperfine --warmup 2 --min-runs 10 --export-markdown "$work/result.md" \
    "findmnt -l --tab-file $work/mountinfo" \
    "$build/bench/lookup_once $work/mountinfo"
"$build/bench/bench_lookup" --benchmark_filter="$work" "$work/mountinfo"
