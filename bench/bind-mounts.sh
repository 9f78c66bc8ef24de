#!/usr/bin/env bash
# The lookup on a real mount table of COUNT bind mounts (default 10000 and
# 50000), in a private mount namespace of its own: bench_lookup on the live
# /proc/self/mountinfo (the kernel prints it at every read) and on a copy of
# it, then the peak memory of one whole lookup (lookup_once) on the copy and
# on a one-line table. Needs root. Usage: bench/bind-mounts.sh [BUILD_DIR [COUNT...]]
# BUILD_DIR is a release build with -DVELQUARIN_BENCH=ON (default build/release).
set -euo pipefail

build=$(cd "${1:-build/release}" && pwd)
shift || true
counts=("$@")
[ "${#counts[@]}" -gt 0 ] || counts=(10000 50000)

if [ -n "${VELQUARIN_BIND_COUNT:-}" ]; then
    work=$VELQUARIN_WORK
    mount -t tmpfs none "$work/mounts"
    # The source sits on "/", so every bind mount is a mount of that volume.
    "$build/bench/make_bind_mounts" "$VELQUARIN_BIND_COUNT" "$build/bench" "$work/mounts"
    cp /proc/self/mountinfo "$work/mountinfo"
    echo "table: $(wc -l <"$work/mountinfo") lines, $(wc -c <"$work/mountinfo") bytes"
    "$build/bench/bench_lookup" --benchmark_filter='/(proc|tmp|var|work)' /proc/self/mountinfo "$work/mountinfo"
    head -n 1 "$work/mountinfo" >"$work/one-line"
    for table in "$work/one-line" "$work/mountinfo"; do
        /usr/bin/time -f "peak memory of lookup_once on $(wc -l <"$table") lines: %M KiB" \
            "$build/bench/lookup_once" "$table" >/dev/null
    done
    exit 0
fi

[ "$(id -u)" -eq 0 ] || { echo "needs root, for mount namespaces" >&2; exit 1; }
for count in "${counts[@]}"; do
    work=$(mktemp -d)
    mkdir "$work/mounts"
    echo "=== $count bind mounts"
    VELQUARIN_BIND_COUNT=$count VELQUARIN_WORK=$work unshare -m --propagation private "$0" "$build" || true
    rm -rf "$work"
done
