#!/usr/bin/env bash
# The version is written in one place, project(VERSION) in CMakeLists.txt:
# no other tracked file spells it out; the metainfo, the manual page, the
# changelog and the package take it from there when the build is configured.
# Skipped outside a git checkout.
# Usage: check-version.sh SOURCE_DIR VERSION
set -euo pipefail

usage="usage: check-version.sh SOURCE_DIR VERSION"
cd "${1:?$usage}"
version=${2:?$usage}
git rev-parse --git-dir >/dev/null 2>&1 || { echo "SKIP: not a git checkout"; exit 77; }

# The version as a whole: not as part of a longer number such as 1.0.0.0.
pattern="(?<![0-9.])${version//./\\.}(?![0-9]|\\.[0-9])"
grep -q "^project([A-Za-z0-9_]* VERSION $version " CMakeLists.txt || { echo "FAIL: project(VERSION $version) not found" >&2; exit 1; }
elsewhere=$(git grep -nP "$pattern" -- . ':(exclude)CMakeLists.txt' || true)
if [ -n "$elsewhere" ]; then
    echo "FAIL: version $version written outside project(VERSION):" >&2
    echo "$elsewhere" >&2
    exit 1
fi
echo "version $version written once"
