#!/usr/bin/env bash
# The lookup over real mounts that the kernel holds: a loop image shown as a
# fixed disk, FUSE filesystems that never answer and whose source names that
# disk, and mounts that cover the disk's mount point or a parent of it. Each
# case runs in a private mount namespace of its own, as root and as an
# unprivileged user. Needs root, mount namespaces, loop devices and /dev/fuse;
# skipped (exit 77) without them.
# Usage: hostile-mounts.sh LOOKUP_PROBE HANGING_FUSE
set -euo pipefail

skip=77
probe=${1:?usage: hostile-mounts.sh LOOKUP_PROBE HANGING_FUSE}
fuse=${2:?usage: hostile-mounts.sh LOOKUP_PROBE HANGING_FUSE}
here=$(cd "$(dirname "$0")" && pwd)

# Inside a namespace: the case's mounts, then the probe's answer.
if [ "${VELQUARIN_CASE:-}" ]; then
    s=$VELQUARIN_SCRATCH
    # A fake sysfs that knows one block device, the loop device, as a fixed
    # disk "vdz" whose node is still the loop device.
    sys=$s/sys-$VELQUARIN_CASE-$VELQUARIN_USER
    disk=$sys/devices/virtual/block/vdz
    mkdir -p "$disk" "$sys/dev/block" "$sys/class/block"
    echo "$VELQUARIN_DEVNO" >"$disk/dev"
    printf 'MAJOR=%s\nMINOR=%s\nDEVNAME=%s\n' "${VELQUARIN_DEVNO%:*}" "${VELQUARIN_DEVNO#*:}" \
        "${VELQUARIN_LOOP#/dev/}" >"$disk/uevent"
    echo 0 >"$disk/removable"
    ln -s ../../devices/virtual/block/vdz "$sys/dev/block/$VELQUARIN_DEVNO"
    ln -s ../../devices/virtual/block/vdz "$sys/class/block/${VELQUARIN_LOOP#/dev/}"
    mount --bind "$sys" /sys

    m=$s/mnt-$VELQUARIN_CASE-$VELQUARIN_USER
    mkdir -p "$m"
    chmod 755 "$m"
    hang() {
        mkdir -p "$1"
        "$fuse" "$1" "$2" &
        until grep -q " $1 " /proc/self/mountinfo; do sleep 0.05; done
    }
    case $VELQUARIN_CASE in
    reachable) mkdir -p "$m/d" && mount "$VELQUARIN_LOOP" "$m/d" ;;
    spoofing-fuse) hang "$m/spoof" "$VELQUARIN_LOOP" ;;
    tmpfs-over-it) mkdir -p "$m/d" && mount "$VELQUARIN_LOOP" "$m/d" && mount -t tmpfs none "$m/d" ;;
    tmpfs-over-parent) mkdir -p "$m/p/d" && mount "$VELQUARIN_LOOP" "$m/p/d" && mount -t tmpfs none "$m/p" ;;
    fuse-over-parent) mkdir -p "$m/q/d" && mount "$VELQUARIN_LOOP" "$m/q/d" && hang "$m/q" hang ;;
    esac
    as=()
    [ "$VELQUARIN_USER" = root ] || as=(setpriv --reuid=65534 --regid=65534 --clear-groups)
    status=0
    timeout 20 "${as[@]}" "$probe" || status=$?
    [ "$status" -eq 124 ] && echo "timed out"
    kill $(jobs -p) 2>/dev/null || true
    exit 0
fi

[ "$(id -u)" -eq 0 ] || { echo "SKIP: needs root"; exit "$skip"; }
unshare -m --propagation private true 2>/dev/null || { echo "SKIP: no mount namespaces"; exit "$skip"; }
[ -c /dev/fuse ] || { echo "SKIP: no /dev/fuse"; exit "$skip"; }
command -v mkfs.ext4 >/dev/null || PATH=$PATH:/sbin:/usr/sbin

scratch=$(mktemp -d)
loop=
cleanup() {
    [ -z "$loop" ] || losetup -d "$loop"
    rm -rf "$scratch"
}
trap cleanup EXIT
chmod 755 "$scratch"
uuid=5eedf00d-0000-4000-8000-0000000000a1
truncate -s 8M "$scratch/disk.img"
mkfs.ext4 -q -F -U "$uuid" "$scratch/disk.img"
loop=$(losetup -f --show "$scratch/disk.img" 2>/dev/null) || { echo "SKIP: no loop device"; exit "$skip"; }
devno=$(($(stat -c '0x%t' "$loop"))):$(($(stat -c '0x%T' "$loop")))
serial=$((16#${uuid%%-*}))

failures=0
# expect CASE USER D: the text of D that the probe shows in that case.
expect() {
    local output d
    output=$(VELQUARIN_CASE=$1 VELQUARIN_USER=$2 VELQUARIN_SCRATCH=$scratch VELQUARIN_LOOP=$loop \
        VELQUARIN_DEVNO=$devno unshare -m --propagation private "$here/hostile-mounts.sh" "$probe" "$fuse" 2>&1) || true
    d=$(sed -n 's/^C=[^ ]* D=\(.*\)$/\1/p' <<<"$output")
    if [ "$output" = "C=${output#C=}" ] && [[ $d =~ $3 ]]; then
        echo "ok   $1 as $2: D=$d"
    else
        echo "FAIL $1 as $2: got '$output', expected D matching /$3/" >&2
        failures=$((failures + 1))
    fi
}

expect reachable root "^$serial\$"
expect reachable nobody '^-?[0-9]+$'
for user in root nobody; do
    # A FUSE filesystem whose source names the disk is not the disk.
    expect spoofing-fuse "$user" '^$'
    # Covered: the disk is reached nowhere, so it is no drive.
    expect tmpfs-over-it "$user" '^$'
    expect tmpfs-over-parent "$user" '^$'
    expect fuse-over-parent "$user" '^$'
done

[ "$failures" -eq 0 ] || { echo "$failures case(s) failed" >&2; exit 1; }
echo "all cases passed"
