#!/usr/bin/env bash
# The version is written in one place, the newest entry of debian/changelog:
# no other tracked file spells it out; CMake reads it from there for the
# programs, the manual pages, the metainfo and the Windows records and zip,
# and dpkg for the package. The Windows version record's own test names the
# version the form was made with, which the record must keep.
# Skipped outside a git checkout.
# Usage: check-version.sh SOURCE_DIR VERSION
set -euo pipefail

usage="usage: check-version.sh SOURCE_DIR VERSION"
cd "${1:?$usage}"
version=${2:?$usage}
git rev-parse --git-dir >/dev/null 2>&1 || { echo "SKIP: not a git checkout"; exit 77; }

# The version as a whole: not as part of a longer number such as 1.00.1.
pattern="(?<![0-9.])${version//./\\.}(?![0-9]|\\.[0-9])"
head -n 1 debian/changelog | grep -q "^velquarin ($version) " \
    || { echo "FAIL: debian/changelog does not start with version $version" >&2; exit 1; }
elsewhere=$(git grep -nP "$pattern" -- . ':(exclude)debian/changelog' ':(exclude)tests/windows/VelquarinExeTest.cpp' || true)
if [ -n "$elsewhere" ]; then
    echo "FAIL: version $version written outside debian/changelog:" >&2
    echo "$elsewhere" >&2
    exit 1
fi
echo "version $version written once"
