#!/usr/bin/env bash
# Builds the Debian source and binary packages the way the README says, from
# a copy of the checkout's files as they are (committed or not, without
# build folders), under a strict umask and without SOURCE_DATE_EPOCH from
# outside: dpkg takes the time from debian/changelog. The package checks
# then read OUT_DIR: the .changes, .dsc, source tarball and the .debs lie
# there, the copy in OUT_DIR/velquarin, the build's log in OUT_DIR/build.log.
# Usage: build-deb.sh SOURCE_DIR OUT_DIR
set -euo pipefail

usage="usage: build-deb.sh SOURCE_DIR OUT_DIR"
source_dir=$(cd "${1:?$usage}" && pwd)
out=${2:?$usage}
rm -rf "$out"
mkdir -p "$out/velquarin"
out=$(cd "$out" && pwd)

# The files git knows of, new ones too; outside a checkout, all but build/.
if git -C "$source_dir" rev-parse --show-toplevel >/dev/null 2>&1; then
    (cd "$source_dir" && git ls-files -z --cached --others --exclude-standard |
        while IFS= read -r -d '' file; do [ -e "$file" ] && printf '%s\0' "$file"; done |
        tar --null --files-from=- --create --file=-) | tar --extract --directory="$out/velquarin"
else
    (cd "$source_dir" && tar --exclude=./build --create --file=- .) | tar --extract --directory="$out/velquarin"
fi

# A build that uses every core the tests may use, and nothing from the
# caller's own packaging environment.
jobs=${VELQUARIN_PACKAGE_JOBS:-$(nproc)}
if ! (umask 077 && cd "$out/velquarin" && env -u SOURCE_DATE_EPOCH -u DEB_BUILD_PROFILES \
    DEB_BUILD_OPTIONS="parallel=$jobs" dpkg-buildpackage -us -uc >"$out/build.log" 2>&1); then
    tail -n 15 "$out/build.log" >&2
    echo "FAIL: dpkg-buildpackage failed; its log is $out/build.log" >&2
    exit 1
fi
ls "$out"
