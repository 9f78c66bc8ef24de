#!/usr/bin/env bash
# Which time a build is stamped with (cmake/SourceDateEpoch.cmake), for the
# source folders users build from: SOURCE_DATE_EPOCH when it is set, the last
# commit in a checkout of the project's own, and the release's time in
# debian/changelog in a folder without history of its own (a source tarball,
# unpacked on its own or inside some other checkout).
# Usage: check-time-stamp.sh SOURCE_DIR RELEASE_TIME
set -euo pipefail

usage="usage: check-time-stamp.sh SOURCE_DIR RELEASE_TIME"
source_dir=${1:?$usage}
release_time=${2:?$usage}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export GIT_CONFIG_GLOBAL=/dev/null GIT_CONFIG_NOSYSTEM=1
commit_time=1700000000

# What SourceDateEpoch.cmake chooses for a project in DIR: stamp_of DIR [VARIABLE=VALUE...]
stamp_of() {
    local dir=$1
    shift
    cat >"$scratch/stamp.cmake" <<EOF
set(PROJECT_SOURCE_DIR "$dir")
set(VELQUARIN_RELEASE_TIME "$release_time")
include("$source_dir/cmake/SourceDateEpoch.cmake")
message("stamp=\${VELQUARIN_SOURCE_DATE_EPOCH}")
EOF
    env -u SOURCE_DATE_EPOCH "$@" cmake -P "$scratch/stamp.cmake" 2>&1 | sed -n 's/^stamp=//p'
}

mkdir "$scratch/tarball" "$scratch/checkout"
git -C "$scratch/checkout" init --quiet
touch "$scratch/checkout/file"
git -C "$scratch/checkout" add file
GIT_COMMITTER_DATE="@$commit_time +0000" git -C "$scratch/checkout" -c user.name=Test -c user.email=test@example.com \
    commit --quiet -m "a commit"
mkdir "$scratch/checkout/unpacked-tarball"

failures=0
expect() {
    local what=$1 got=$2 expected=$3
    if [ "$got" = "$expected" ]; then
        echo "ok   $what: $got"
    else
        echo "FAIL $what: got '$got', expected '$expected'" >&2
        failures=$((failures + 1))
    fi
}
expect "a source tarball: the release time" "$(stamp_of "$scratch/tarball")" "$release_time"
expect "a tarball inside another checkout: the release time" \
    "$(stamp_of "$scratch/checkout/unpacked-tarball")" "$release_time"
expect "a checkout: the last commit" "$(stamp_of "$scratch/checkout")" "$commit_time"
expect "SOURCE_DATE_EPOCH before the last commit" "$(stamp_of "$scratch/checkout" SOURCE_DATE_EPOCH=42)" 42
expect "SOURCE_DATE_EPOCH set but empty: as if unset" "$(stamp_of "$scratch/tarball" SOURCE_DATE_EPOCH=)" \
    "$release_time"
refused=$(env SOURCE_DATE_EPOCH=yesterday cmake -P "$scratch/stamp.cmake" 2>&1 >/dev/null | grep -c "must be a number") || true
expect "a SOURCE_DATE_EPOCH that is no number is refused" "$refused" 1

[ "$failures" -eq 0 ] || exit 1
echo "all cases passed"
