#!/usr/bin/env bash
# velquarin-drives against `findmnt -l`, as whole processes on the live mount
# table: ROUNDS rounds (default 5) of hyperfine -N, each timing the two in
# turn, then each round's medians and their ratio, and the ratios' median and
# range. With COUNT (as root), in a private mount namespace of COUNT more bind
# mounts than the table has; with 0 (the default), on the table as it is.
# Usage: bench/compare-drives-findmnt.sh [BUILD_DIR [COUNT [ROUNDS]]]
# BUILD_DIR is a release build with -DVELQUARIN_BENCH=ON (default build/release).
set -euo pipefail

build=$(cd "${1:-build/release}" && pwd)
count=${2:-0}
rounds=${3:-5}

if [ "$count" -gt 0 ] && [ -z "${VELQUARIN_WORK:-}" ]; then
    [ "$(id -u)" -eq 0 ] || { echo "bind mounts need root, for a mount namespace" >&2; exit 1; }
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
    mkdir "$work/mounts"
    VELQUARIN_WORK=$work unshare -m --propagation private "$0" "$build" "$count" "$rounds"
    exit
fi
if [ -n "${VELQUARIN_WORK:-}" ]; then
    mount -t tmpfs none "$VELQUARIN_WORK/mounts"
    "$build/bench/make_bind_mounts" "$count" "$build/bench" "$VELQUARIN_WORK/mounts"
fi

lines=$(wc -l </proc/self/mountinfo)
# Fewer runs where one takes long.
runs=$((lines > 5000 ? 10 : 200))
echo "table: $lines lines; $rounds rounds of $runs runs each"
results=$(mktemp)
trap 'rm -f "$results"' EXIT
for round in $(seq "$rounds"); do
    hyperfine -N --warmup 3 --runs "$runs" --export-json "$results.json" \
        "findmnt -l" "$build/bin/velquarin-drives" >/dev/null 2>&1
    python3 -c 'import json, sys
findmnt, drives = (r["median"] for r in json.load(open(sys.argv[1]))["results"])
print(f"{findmnt * 1000:.3f} {drives * 1000:.3f} {drives / findmnt:.3f}")' "$results.json" >>"$results"
    rm -f "$results.json"
done
python3 -c 'import statistics, sys
rows = [line.split() for line in open(sys.argv[1])]
for round, (findmnt, drives, ratio) in enumerate(rows, 1):
    print(f"round {round}: findmnt -l {findmnt} ms, velquarin-drives {drives} ms, ratio {ratio}")
ratios = sorted(float(row[2]) for row in rows)
print(f"velquarin-drives / findmnt -l: median {statistics.median(ratios):.3f}, from {ratios[0]:.3f} to {ratios[-1]:.3f}")' "$results"
