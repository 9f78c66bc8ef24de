#!/usr/bin/env bash
# Runs the test command (scripts/test.sh), or another command of the
# project's, in a fresh Debian system of the release named, as a newcomer
# would: a minimal root made with mmdebstrap, a clone of this checkout's last
# commit in root's home, no LANG, and everything else installed by the
# project's own scripts from that release's archive. The archive is the one
# this machine's apt takes its own release from. Needs root; the root is made
# in build/debian-RELEASE and removed afterwards unless --keep is given.
# Usage: test-in-debian.sh [--keep] RELEASE [COMMAND...]
#   e.g. test-in-debian.sh trixie
#        test-in-debian.sh trixie scripts/run.sh --windows
set -euo pipefail
cd "$(dirname "$0")/.."

keep=false
if [ "${1:-}" = --keep ]; then
    keep=true
    shift
fi
release=${1:-}
[[ $release =~ ^[a-z]+$ ]] || { echo "usage: $0 [--keep] RELEASE [COMMAND...] (RELEASE a Debian codename such as trixie)" >&2; exit 2; }
shift
command=("$@")
[ "${#command[@]}" -gt 0 ] || command=(scripts/test.sh)
[ "$(id -u)" -eq 0 ] || { echo "test-in-debian.sh: needs root (mmdebstrap, chroot and mounts)" >&2; exit 2; }
scripts/install-deps.sh debian

# Where this machine's apt finds its own release: the Debian archive, and the
# security archive when it uses one. The new root takes the same release's
# updates from them.
. /etc/os-release
targets=$(apt-get indextargets --format '$(REPO_URI) $(RELEASE)' 'Identifier: Packages' 'Component: main' | sort -u)
archive=$(awk -v suite="$VERSION_CODENAME" '$2 == suite {print $1; exit}' <<<"$targets")
security=$(awk -v suite="$VERSION_CODENAME-security" '$2 == suite {print $1; exit}' <<<"$targets")
[ -n "$archive" ] || { echo "test-in-debian.sh: apt has no Debian archive for $VERSION_CODENAME" >&2; exit 1; }
sources=("deb $archive $release main")
if awk -v suite="$VERSION_CODENAME-updates" '$2 == suite {found = 1} END {exit !found}' <<<"$targets"; then
    sources+=("deb $archive $release-updates main")
fi
[ -z "$security" ] || sources+=("deb $security $release-security main")

root=$PWD/build/debian-$release
rm -rf "$root"
mkdir -p "$(dirname "$root")"
$keep || trap 'rm -rf "$root"' EXIT
echo "=== a fresh Debian $release in $root"
mmdebstrap --quiet --variant=apt "$release" "$root" "${sources[@]}"

commit=$(git rev-parse HEAD)
[ -z "$(git status --porcelain --untracked-files=no)" ] ||
    echo "Note: tests commit $commit; changes not committed are not part of it."
git clone --quiet "$PWD" "$root/root/velquarin"

echo "=== ${command[*]} in Debian $release"
# A private mount namespace, so that every mount made for the root, and in
# it by the tests, ends with the run. The environment is a login's without
# LANG; CI and VELQUARIN_CHECK_REPRODUCIBLE reach the test command as they
# reached this script.
environment=(HOME=/root PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin TERM=dumb)
for name in CI VELQUARIN_CHECK_REPRODUCIBLE; do
    [ -z "${!name:-}" ] || environment+=("$name=${!name}")
done
cp /etc/resolv.conf "$root/etc/resolv.conf"
unshare --mount --propagation private bash -c '
    root=$1 count=$2
    shift 2
    mount --bind "$root" "$root"
    mount -t proc proc "$root/proc"
    mount --rbind /sys "$root/sys"
    mount --rbind /dev "$root/dev"
    mount -t tmpfs tmpfs "$root/tmp"
    exec chroot "$root" env -i "${@:1:count}" bash -c "cd /root/velquarin && exec \"\$@\"" _ "${@:count+1}" </dev/null
' _ "$root" "${#environment[@]}" "${environment[@]}" "${command[@]}"
