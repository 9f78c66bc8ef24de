#!/usr/bin/env bash
# The Debian way, start to end, on a system that is there to be changed (a
# fresh one, as `test-in-debian.sh RELEASE scripts/check-debian-package.sh`
# makes): installs what building needs with `apt-get build-dep`, builds the
# source and binary packages with dpkg-buildpackage, checks the .changes
# with lintian (nothing reported but the tags reasoned in
# tests/package/lintian-reasoned-tags, pedantic ones included; experimental
# ones shown), and runs the package's own tests (debian/tests) on the installed
# packages with autopkgtest. The packages land in the folder above the
# checkout. Needs root.
# Usage: check-debian-package.sh
set -euo pipefail
cd "$(dirname "$0")/.."
[ "$(id -u)" -eq 0 ] || { echo "check-debian-package.sh: needs root (it installs packages)" >&2; exit 2; }
export DEBIAN_FRONTEND=noninteractive

echo "=== build-dep"
apt-get update -q
apt-get install -y -q --no-install-recommends dpkg-dev lintian autopkgtest
apt-get build-dep -y -q ./

echo "=== dpkg-buildpackage"
rm -f ../velquarin_* ../velquarin-dbgsym_*
DEB_BUILD_OPTIONS="parallel=$(nproc)" dpkg-buildpackage -us -uc
ls -l ../velquarin_* ../velquarin-dbgsym_*

echo "=== lintian"
lintian --version
report=$(lintian -EvIL +pedantic ../velquarin_*.changes 2>&1)
echo "$report"
if grep -E '^[EWIPO]: ' <<<"$report" | grep -qEvf <(grep -Ev '^(#|$)' tests/package/lintian-reasoned-tags); then
    echo "FAIL: lintian reports tags" >&2
    exit 1
fi

echo "=== autopkgtest"
autopkgtest . ../velquarin_*.deb ../velquarin-dbgsym_*.deb -- null
