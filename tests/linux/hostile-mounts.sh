#!/usr/bin/env bash
# The lookup over real mounts that the kernel holds: loop images shown as
# fixed disks (ext4, squashfs without a UUID, exFAT through FUSE, an ext4
# whose filesystem id folds to 0), the partition of an attached image, FUSE
# filesystems that never answer and whose source names a disk, mounts that
# cover the disk's mount point or a parent of it, a disk moved into a newer
# mount, one mounted and unmounted again and again while the lookup runs,
# udev's database with records of its own, no sysfs, and a chroot into a
# plain folder. Each case runs in a private mount namespace of its own, as
# root and as an unprivileged user. Needs root, mount namespaces, loop devices
# and /dev/fuse; skipped (exit 77) without them. The probe, and the PROGRAMs
# it runs from its own folder, are copied to a folder that every user may
# read, since the build's may be out of the unprivileged user's reach (a
# checkout in root's home).
# Usage: hostile-mounts.sh LOOKUP_PROBE HANGING_FUSE [PROGRAM...]
# The probe prints "C=<text> D=<text>" as the window shows them, or the
# failure as "Error N: description".
set -euo pipefail

skip=77
usage="usage: hostile-mounts.sh LOOKUP_PROBE HANGING_FUSE [PROGRAM...]"
probe=$(readlink -f "${1:?$usage}")
fuse=$(readlink -f "${2:?$usage}")
here=$(cd "$(dirname "$0")" && pwd)

# Inside a namespace: the case's mounts, then the probe's answer.
if [ "${VELQUARIN_CASE:-}" ]; then
    s=$VELQUARIN_SCRATCH
    # A fake sysfs that knows the loop devices, each as a fixed disk whose
    # node is still the loop device: vdx, vdy and vdz.
    sys=$s/sys-$VELQUARIN_CASE-$VELQUARIN_USER
    rm -rf "$sys"
    mkdir -p "$sys/dev/block" "$sys/class/block"
    for disk in $VELQUARIN_DISKS; do
        IFS=: read -r name loop major minor <<<"$disk"
        dir=$sys/devices/virtual/block/$name
        mkdir -p "$dir"
        echo "$major:$minor" >"$dir/dev"
        printf 'MAJOR=%s\nMINOR=%s\nDEVNAME=%s\n' "$major" "$minor" "${loop#/dev/}" >"$dir/uevent"
        echo 0 >"$dir/removable"
        ln -s ../../../../class/block "$dir/subsystem"
        ln -s "../../devices/virtual/block/$name" "$sys/dev/block/$major:$minor"
        ln -s "../../devices/virtual/block/$name" "$sys/class/block/${loop#/dev/}"
    done
    # The image's partition is seen as the kernel describes it.
    [ "$VELQUARIN_CASE" = partition ] || mount --bind "$sys" /sys

    m=$s/mnt-$VELQUARIN_CASE-$VELQUARIN_USER
    mkdir -p "$m"
    chmod 755 "$m"
    hang() {
        mkdir -p "$1"
        "$fuse" "$1" "$2" &
        until grep -q " $1 " /proc/self/mountinfo; do sleep 0.05; done
    }
    disk() { mkdir -p "$2" && mount "$1" "$2"; }
    as=()
    [ "$VELQUARIN_USER" = root ] || as=(setpriv --reuid=65534 --regid=65534 --clear-groups)
    run_probe() {
        local status=0
        timeout 20 "${as[@]}" "$@" || status=$?
        [ "$status" -eq 124 ] && echo "timed out"
        return 0
    }
    case $VELQUARIN_CASE in
    reachable) disk "$VELQUARIN_EXT4" "$m/d" ;;
    spoofing-fuse) hang "$m/spoof" "$VELQUARIN_EXT4" ;;
    tmpfs-over-it) disk "$VELQUARIN_EXT4" "$m/d" && mount -t tmpfs none "$m/d" ;;
    tmpfs-over-parent) disk "$VELQUARIN_EXT4" "$m/p/d" && mount -t tmpfs none "$m/p" ;;
    fuse-over-parent) disk "$VELQUARIN_EXT4" "$m/q/d" && hang "$m/q" hang ;;
    moved-into-newer)
        # The newer tmpfs comes later in the table than the disk moved into it.
        disk "$VELQUARIN_EXT4" "$m/d" && mkdir -p "$m/t" && mount -t tmpfs none "$m/t"
        mkdir -p "$m/t/x" && mount --move "$m/d" "$m/t/x" ;;
    udev-records)
        # udev's database as libudev reads it, with an identifier that is not
        # the one in the disk's superblock.
        disk "$VELQUARIN_EXT4" "$m/d" && mount -t tmpfs none /run && mkdir -p /run/udev/data
        printf 'I:1\nE:ID_FS_TYPE=ext4\nE:ID_FS_UUID=%s\n' "$VELQUARIN_UDEV_UUID" \
            >"/run/udev/data/b$VELQUARIN_EXT4_DEVNO"
        # libudev takes devices only from a filesystem that is sysfs, unless
        # told not to check: the fake sysfs is what makes the disk fixed.
        export SYSTEMD_DEVICE_VERIFY_SYSFS=0 ;;
    squashfs) disk "$VELQUARIN_SQUASHFS" "$m/s" ;;
    zero-fsid) disk "$VELQUARIN_ZERO_FSID" "$m/z" ;;
    partition) disk "$VELQUARIN_PARTITION" "$m/p" ;;
    no-sysfs)
        disk "$VELQUARIN_EXT4" "$m/d"
        while mountpoint -q /sys; do umount -R -l /sys; done ;;
    exfat-fuse)
        # Its FUSE server runs apart from this shell: unmounted, it ends.
        mkdir -p "$m/x" && mount.exfat-fuse "$VELQUARIN_EXFAT" "$m/x" >/dev/null
        run_probe "$probe"
        umount "$m/x"
        exit 0 ;;
    chroot)
        # A plain folder of the disk as the root: the disk is mounted outside
        # it, so the chroot's table lists no "/".
        disk "$VELQUARIN_EXT4" "$m/d"
        r=$m/d/root-$VELQUARIN_USER
        mkdir -p "$r/usr" "$r/proc" "$r/sys" "$r/dev" "$r/tmp"
        for link in bin sbin lib lib64; do [ ! -e "/$link" ] || ln -sfn "usr/$link" "$r/$link"; done
        mount --bind /usr "$r/usr" && mount -t proc proc "$r/proc" && mount --bind /sys "$r/sys"
        mount --bind /dev "$r/dev"
        # The probe's own folders, from the same top folder down.
        top=/$(cut -d/ -f2 <<<"$probe")
        mkdir -p "$r$top" && mount --bind "$top" "$r$top"
        as=(chroot "$r" "${as[@]}") ;;
    vanishing)
        # The squashfs (no UUID: its number is its filesystem id) mounted and
        # unmounted without pause while the probe runs again and again: what
        # the probe prints each time, one line per answer, counted.
        mkdir -p "$m/s"
        while :; do
            mount -t squashfs -o ro "$VELQUARIN_SQUASHFS" "$m/s" 2>/dev/null || true
            umount -l "$m/s" 2>/dev/null || true
        done &
        for _ in $(seq "$VELQUARIN_ROUNDS"); do run_probe "$probe"; done | sort | uniq -c
        kill $(jobs -p) 2>/dev/null || true
        exit 0 ;;
    esac
    run_probe "$probe"
    kill $(jobs -p) 2>/dev/null || true
    exit 0
fi

[ "$(id -u)" -eq 0 ] || { echo "SKIP: needs root"; exit "$skip"; }
unshare -m --propagation private true 2>/dev/null || { echo "SKIP: no mount namespaces"; exit "$skip"; }
[ -c /dev/fuse ] || { echo "SKIP: no /dev/fuse"; exit "$skip"; }
PATH=$PATH:/sbin:/usr/sbin

scratch=$(mktemp -d)
loops=()
cleanup() {
    for loop in "${loops[@]}"; do
        partx -d "$loop" 2>/dev/null || true
        losetup -d "$loop" || true
    done
    rm -rf "$scratch"
}
trap cleanup EXIT
chmod 755 "$scratch"
mkdir -m 755 "$scratch/bin"
install -m 755 "$probe" "${@:3}" "$scratch/bin/"
probe=$scratch/bin/$(basename "$probe")

devno_of() { echo "$(($(stat -c '0x%t' "$1"))):$(($(stat -c '0x%T' "$1")))"; }

uuid=5eedf00d-0000-4000-8000-0000000000a1
udev_uuid=0dd5eed0-0000-4000-8000-0000000000a2
truncate -s 8M "$scratch/disk.img"
mkfs.ext4 -q -F -U "$uuid" "$scratch/disk.img"
mkdir "$scratch/squashed"
echo squashed >"$scratch/squashed/file"
mksquashfs "$scratch/squashed" "$scratch/disk.squashfs" -quiet -noappend >/dev/null
truncate -s 8M "$scratch/disk.exfat"
mkfs.exfat "$scratch/disk.exfat" >/dev/null
tune.exfat -I 0xDEADBEEF "$scratch/disk.exfat" >/dev/null
# The kernel's id of this ext4 has two equal halves, 88888888 88888888.
zero_fsid_uuid=11223344-5566-7788-99aa-bbccddeeff00
truncate -s 8M "$scratch/zero-fsid.img"
mkfs.ext4 -q -F -U "$zero_fsid_uuid" "$scratch/zero-fsid.img"
# An image with one MBR partition, from sector 2048 to its end.
truncate -s 16M "$scratch/partitioned.img"
printf '\x00\x00\x00\x00\x83\x00\x00\x00\x00\x08\x00\x00\x00\x78\x00\x00' |
    dd of="$scratch/partitioned.img" bs=1 seek=446 conv=notrunc status=none
printf '\x55\xaa' | dd of="$scratch/partitioned.img" bs=1 seek=510 conv=notrunc status=none
# Each image on a loop device of its own, detached again at the end.
for image in disk.img disk.squashfs disk.exfat zero-fsid.img partitioned.img; do
    loop=$(losetup -f --show "$scratch/$image" 2>/dev/null) || { echo "SKIP: no loop device"; exit "$skip"; }
    loops+=("$loop")
done
ext4=${loops[0]} squashfs=${loops[1]} exfat=${loops[2]} zero_fsid=${loops[3]}
# losetup -P makes no partition nodes everywhere; partx does.
partx -a "${loops[4]}"
partition=${loops[4]}p1
mkfs.ext4 -q -F "$partition"
disks=
for named in "vdz:$ext4" "vdy:$squashfs" "vdx:$exfat" "vdw:$zero_fsid"; do
    loop=${named#*:}
    devno=$(devno_of "$loop")
    disks="$disks ${named%%:*}:$loop:${devno%:*}:${devno#*:}"
done
serial=$((16#${uuid%%-*}))
udev_serial=$((16#${udev_uuid%%-*}))
serial_deadbeef=$((0xDEADBEEF - 2 ** 32))

failures=0
# answer CASE USER [ROUNDS]: what the probe prints in that case.
answer() {
    VELQUARIN_CASE=$1 VELQUARIN_USER=$2 VELQUARIN_ROUNDS=${3:-1} VELQUARIN_SCRATCH=$scratch VELQUARIN_DISKS=$disks \
        VELQUARIN_EXT4=$ext4 VELQUARIN_EXT4_DEVNO=$(devno_of "$ext4") VELQUARIN_SQUASHFS=$squashfs \
        VELQUARIN_EXFAT=$exfat VELQUARIN_UDEV_UUID=$udev_uuid VELQUARIN_ZERO_FSID=$zero_fsid \
        VELQUARIN_PARTITION=$partition \
        unshare -m --propagation private "$here/hostile-mounts.sh" "$probe" "$fuse" 2>&1 || true
}
# expect CASE USER PATTERN: the probe's answer in that case matches PATTERN,
# an extended regular expression for the whole of it.
expect() {
    local output
    output=$(answer "$1" "$2")
    if [[ $output =~ ^$3$ ]]; then
        echo "ok   $1 as $2: $output"
    else
        echo "FAIL $1 as $2: got '$output', expected /^$3\$/" >&2
        failures=$((failures + 1))
    fi
}
number='-?[0-9]+'
# The probe's own C, which the cases below leave alone.
c=$(answer reachable root | sed -n 's/^C=\([^ ]*\) D=.*/\1/p')

expect reachable root "C=$c D=$serial"
expect reachable nobody "C=$number D=$number"
for user in root nobody; do
    # A FUSE filesystem whose source names the disk is not the disk.
    expect spoofing-fuse "$user" "C=$number D="
    # Covered: the disk is reached nowhere, so it is no drive.
    expect tmpfs-over-it "$user" "C=$number D="
    expect tmpfs-over-parent "$user" "C=$number D="
    expect fuse-over-parent "$user" "C=$number D="
    # The mount tree, not the order of the table's lines, says what is reached.
    expect moved-into-newer "$user" "C=$number D=$([ "$user" = root ] && echo "$serial" || echo "$number")"
    # udev's records come first, for every user.
    expect udev-records "$user" "C=$number D=$udev_serial"
    # Without sysfs nothing tells the disk's kind: a failure that says so.
    expect no-sysfs "$user" "Error 2: No such file or directory \(no sysfs at /sys\)"
done
# Only root may read the exFAT volume's device; its FUSE filesystem's id is 0,
# which is no number.
expect exfat-fuse root "C=$number D=$serial_deadbeef"
expect exfat-fuse nobody "Error 13: Permission denied.*"
# A filesystem id that folds to 0 is no number either: only the superblock,
# which only root may read, gives one.
expect zero-fsid root "C=$number D=$((16#${zero_fsid_uuid%%-*}))"
expect zero-fsid nobody "Error 13: Permission denied.*"
# An attached image's partition is removable, as the image is: no D.
for user in root nobody; do expect partition "$user" "C=$number D="; done
# C is the disk that holds the chroot's root folder.
expect chroot root "C=$serial D="
expect chroot nobody "C=$number D="

# The squashfs's own number, then the answers while it comes and goes: each
# one D's own number, D missing, or D found gone; never another number.
own=$(answer squashfs root | sed -n 's/^C=[^ ]* D=\(.*\)$/\1/p')
for user in root nobody; do
    answers=$(answer vanishing "$user" "${VELQUARIN_VANISHING_ROUNDS:-300}")
    lent=$(grep -Ev "^ *[0-9]+ (C=$number D=(${own:-x})?|Error 19: No such device.*)$" <<<"$answers" || true)
    if [ -n "$own" ] && [ -z "$lent" ]; then
        echo "ok   vanishing as $user: $(tr '\n' ';' <<<"$answers")"
    else
        echo "FAIL vanishing as $user: D's own number '$own'; other answers: $(tr '\n' ';' <<<"$lent")" >&2
        failures=$((failures + 1))
    fi
done

[ "$failures" -eq 0 ] || { echo "$failures case(s) failed" >&2; exit 1; }
echo "all cases passed"
