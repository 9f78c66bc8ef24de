#include "FixtureTree.h"
#include "NamedCase.h"

#include "drives/linux/LinuxDriveService.h"
#include "drives/linux/LinuxVolumeTable.h"
#include "drives/linux/VolumeSerialReader.h"
#include "platform/SystemFailure.h"

#include <fstream>
#include <gtest/gtest.h>
#include <ostream>
#include <stdexcept>
#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace velquarin::test {
namespace {

using Listing = std::vector<std::pair<std::string, int>>;

// Builds a new service on each call, so a test may rewrite the mount table and list again.
Listing listingOf(const FixtureTree& tree)
{
    LinuxDriveService service(tree.roots());
    return lettersAndKinds(service);
}

// C on vda's ext4, and the one mount a case puts beside it.
Listing listingBesideRoot(const FixtureTree& tree, const std::string& line)
{
    tree.addDisk("vda", 254, 0);
    tree.writeMountTable({mountLine(1, "254:0", "/", "ext4", "/dev/vda"), line});
    return listingOf(tree);
}

TEST(DriveLetters, DesktopGetsLettersByKindThenTableOrder)
{
    FixtureTree tree;
    tree.addDisk("nvme0n1", 259, 0);
    tree.addPartition("nvme0n1", "nvme0n1p1", 259, 1);
    tree.addPartition("nvme0n1", "nvme0n1p2", 259, 2);
    tree.addMapper("dm-0", "vg-home", 253, 0);
    tree.addDisk("sda", 8, 0);
    tree.addPartition("sda", "sda1", 8, 1);
    tree.addDisk("sdb", 8, 16, true);
    tree.addPartition("sdb", "sdb1", 8, 17);
    // Added with the same flag as the USB disk sdb, yet it must come out optical and not
    // removable.
    tree.addDisk("sr0", 11, 0, true);
    tree.addDisk("loop0", 7, 0);
    tree.addDisk("loop1", 7, 1);
    tree.addDisk("zram0", 252, 0);
    // Of these 19 mounts 11 get a letter. The eight others are the system's own filesystems, the
    // document portal and the EFI partition at /boot/efi.
    tree.writeMountTable({
        mountLine(1, "259:2", "/", "ext4", "/dev/nvme0n1p2"),
        mountLine(2, "0:5", "/proc", "proc", "proc"),
        mountLine(3, "0:6", "/sys", "sysfs", "sysfs"),
        mountLine(4, "0:7", "/dev", "devtmpfs", "udev"),
        mountLine(5, "0:25", "/run", "tmpfs", "tmpfs"),
        mountLine(6, "259:1", "/boot/efi", "vfat", "/dev/nvme0n1p1"),
        mountLine(7, "253:0", "/home", "ext4", "/dev/mapper/vg-home"),
        mountLine(8, "0:26", "/sys/fs/cgroup", "cgroup2", "cgroup2", 3),
        mountLine(9, "7:0", "/snap/core22/1122", "squashfs", "/dev/loop0"),
        mountLine(10, "8:17", "/media/user/STICK", "vfat", "/dev/sdb1"),
        mountLine(11, "11:0", "/media/user/DVD", "iso9660", "/dev/sr0"),
        mountLine(12, "0:60", "/mnt/nas", "nfs4", "nas:/export"),
        mountLine(13, "8:1", "/mnt/windows", "ntfs3", "/dev/sda1"),
        mountLine(14, "0:70", "/run/user/1000/doc", "fuse.portal", "portal", 5),
        mountLine(15, "7:1", "/media/user/ubuntu.iso", "iso9660", "/dev/loop1"),
        mountLine(16, "252:0", "/var/cache/build", "ext4", "/dev/zram0"),
        mountLine(17, "0:80", "/mnt/cluster", "ceph", "10.0.0.1:/"),
        mountLine(18, "0:81", "/tmp", "tmpfs", "tmpfs"),
        mountLine(19, "0:82", "/mnt/share", "cifs", "//server/share"),
    });

    const Listing expected{
        {"C", FixedDrive}, // "/"
        {"D", FixedDrive}, // /home on LVM
        {"E", FixedDrive}, // /mnt/windows
        {"F", RemovableDrive}, // snap package on loop0
        {"G", RemovableDrive}, // USB stick
        {"H", OpticalDrive}, // DVD
        {"I", OpticalDrive}, // ISO image on loop1
        {"J", NetworkDrive}, // nfs4
        {"K", NetworkDrive}, // ceph
        {"L", NetworkDrive}, // cifs
        {"M", RamDisk}, // zram
        // The document portal is the desktop's own, no volume.
    };
    EXPECT_EQ(listingOf(tree), expected);
}

// The root here has mount id 500 and a parent, 499, that is not in the table, so "/" must be found
// by its path and not by a low id or a missing parent.
TEST(DriveLetters, ContainerRootIsFixedAndHostFilesAreOneVolume)
{
    FixtureTree tree;
    tree.addDisk("vda", 254, 0);
    tree.addPartition("vda", "vda1", 254, 1);
    // The three files under /etc are mounts of one device, 254:1, and together make the single
    // volume D.
    tree.writeMountTable({
        mountLine(500, "0:50", "/", "overlay", "overlay", 499),
        mountLine(501, "0:51", "/proc", "proc", "proc", 500),
        mountLine(502, "0:52", "/dev", "tmpfs", "tmpfs", 500),
        mountLine(503, "0:53", "/dev/pts", "devpts", "devpts", 502),
        mountLine(504, "0:54", "/sys", "sysfs", "sysfs", 500),
        mountLine(505, "0:55", "/sys/fs/cgroup", "cgroup2", "cgroup", 504),
        mountLine(506, "0:56", "/dev/mqueue", "mqueue", "mqueue", 502),
        mountLine(507, "0:57", "/dev/shm", "tmpfs", "shm", 502),
        mountLine(508, "254:1", "/etc/resolv.conf", "ext4", "/dev/vda1", 500),
        mountLine(509, "254:1", "/etc/hostname", "ext4", "/dev/vda1", 500),
        mountLine(510, "254:1", "/etc/hosts", "ext4", "/dev/vda1", 500),
        mountLine(511, "0:51", "/proc/bus", "proc", "proc", 501),
    });

    EXPECT_EQ(listingOf(tree), (Listing{{"C", FixedDrive}, {"D", FixedDrive}}));
}

// With 30 packages there are more volumes than letters, so a fixed disk listed after the packages
// would get none if the table's order alone decided.
TEST(DriveLetters, SnapHeavyLaptopKeepsPackagesBehindFixedVolumes)
{
    FixtureTree tree;
    tree.addDisk("nvme0n1", 259, 0);
    tree.addPartition("nvme0n1", "nvme0n1p1", 259, 1);
    tree.addPartition("nvme0n1", "nvme0n1p2", 259, 2);
    tree.addPartition("nvme0n1", "nvme0n1p3", 259, 3);
    // The record belongs to 259:3, while the mounts show numbers such as 0:33; the serial of C is
    // found only if the source /dev/nvme0n1p3 leads back to this device.
    tree.addUdevRecord(259, 3, {"ID_FS_TYPE=btrfs", "ID_FS_UUID=c0ffee00-1111-2222-3333-444455556666"});
    tree.addDisk("sda", 8, 0);
    tree.addPartition("sda", "sda1", 8, 1);

    std::vector<std::string> lines{
        // btrfs subvolumes show anonymous device numbers; all are the one volume.
        mountLine(1, "0:33", "/", "btrfs", "/dev/nvme0n1p3"),
        mountLine(2, "0:34", "/home", "btrfs", "/dev/nvme0n1p3"),
        mountLine(3, "259:2", "/boot", "ext4", "/dev/nvme0n1p2"),
        mountLine(4, "259:1", "/boot/efi", "vfat", "/dev/nvme0n1p1"),
    };
    for (unsigned loop = 0; loop < 30; ++loop) {
        tree.addDisk("loop" + std::to_string(loop), 7, loop);
        // The serial of each package says which loop device it sits on.
        char uuid[40];
        // Loop 21 gives "00000015-0000-4000-8000-000000000000", and the first eight digits read as
        // hexadecimal are 21 again. The 36 characters and the end mark fit into the 40 bytes.
        std::snprintf(uuid, sizeof uuid, "%08x-0000-4000-8000-000000000000", loop);
        tree.addUdevRecord(7, loop, {"ID_FS_TYPE=squashfs", std::string("ID_FS_UUID=") + uuid});
        // The packages take mount ids 10 to 39, clear of the other lines, as an id has to be
        // unique in a table.
        lines.push_back(mountLine(10 + static_cast<int>(loop), "7:" + std::to_string(loop),
            "/snap/pkg" + std::to_string(loop) + "/1", "squashfs", "/dev/loop" + std::to_string(loop)));
    }
    // Listed after all packages and still D, because it is fixed.
    lines.push_back(mountLine(50, "8:1", "/mnt/backup", "ext4", "/dev/sda1"));
    lines.push_back(mountLine(51, "0:90", "/run/user/1000/gvfs", "fuse.gvfsd-fuse", "gvfsd-fuse"));
    // A third subvolume of the root's device, far down in the table; it joins C and must not use
    // up a letter.
    lines.push_back(mountLine(52, "0:35", "/var/snap", "btrfs", "/dev/nvme0n1p3"));
    tree.writeMountTable(lines);

    // C is the btrfs volume and D is /mnt/backup; /boot and /boot/efi get no letter.
    Listing expected{{"C", FixedDrive}, {"D", FixedDrive}};
    // Kind 1 is RemovableDrive. E to Z are 22 letters, so loop0 to loop21 are listed and the last
    // eight packages are not.
    for (char letter = 'E'; letter <= 'Z'; ++letter)
        expected.emplace_back(std::string(1, letter), 1);
    EXPECT_EQ(listingOf(tree), expected);

    LinuxDriveService service(tree.roots());
    // The first eight digits of the UUID, seen as a signed number: 0xc0ffee00 is above the largest
    // int32 and comes out as -1056969216.
    EXPECT_EQ(service.GetDrive("C")->SerialNumber(), static_cast<std::int32_t>(0xc0ffee00));
    EXPECT_EQ(service.GetDrive("E")->SerialNumber(), 0); // loop0, the first package
    EXPECT_EQ(service.GetDrive("Z")->SerialNumber(), 21); // loop21, the last one lettered
}

TEST(DriveLetters, VolumesPastZAreNotListed)
{
    FixtureTree tree;
    tree.addDisk("sda", 8, 0);
    std::vector<std::string> lines{mountLine(1, "8:0", "/", "ext4", "/dev/sda")};
    for (unsigned disk = 1; disk <= 40; ++disk) {
        tree.addDisk("vd" + std::to_string(disk), 254, disk);
        lines.push_back(mountLine(1 + static_cast<int>(disk), "254:" + std::to_string(disk),
            "/srv/disk" + std::to_string(disk), "xfs", "/dev/vd" + std::to_string(disk)));
    }
    tree.writeMountTable(lines);

    const auto listing = listingOf(tree);
    ASSERT_EQ(listing.size(), 24u);
    for (std::size_t index = 0; index < listing.size(); ++index) {
        EXPECT_EQ(listing[index].first, std::string(1, static_cast<char>('C' + index)));
        EXPECT_EQ(listing[index].second, 2);
    }
    LinuxDriveService service(tree.roots());
    EXPECT_THROW(service.GetDrive("["), SystemFailure);
}

struct RootCase : NamedCase {
    // The whole mount table line for "/", so a case can choose device number, type and source
    // freely.
    std::string line;
    int kind;
};

class RootVolumeKind : public ::testing::TestWithParam<RootCase> {};

// The /proc line stands first and has the higher id, so C must come from the path "/" and not from
// the first line of the table. The list has one entry, which also shows that /proc gets no letter.
TEST_P(RootVolumeKind, RootIsAlwaysCWithItsKind)
{
    FixtureTree tree;
    tree.addDisk("vda", 254, 0);
    tree.addDisk("sdb", 8, 16, true);
    tree.addDisk("loop0", 7, 0);
    tree.addDisk("zram0", 252, 0);
    tree.writeMountTable({mountLine(2, "0:5", "/proc", "proc", "proc"), GetParam().line});
    EXPECT_EQ(listingOf(tree), (Listing{{"C", GetParam().kind}}));
}

INSTANTIATE_TEST_SUITE_P(Cases, RootVolumeKind,
    ::testing::Values(RootCase{"ext4", mountLine(1, "254:0", "/", "ext4", "/dev/vda"), FixedDrive},
        RootCase{"overlay", mountLine(1, "0:50", "/", "overlay", "overlay"), FixedDrive},
        RootCase{"virtiofs", mountLine(1, "0:50", "/", "virtiofs", "myfs"), FixedDrive},
        RootCase{"tmpfs", mountLine(1, "0:50", "/", "tmpfs", "tmpfs"), RamDisk},
        RootCase{"ramfs", mountLine(1, "0:50", "/", "ramfs", "none"), RamDisk},
        RootCase{"nfs", mountLine(1, "0:50", "/", "nfs", "server:/root"), NetworkDrive},
        // Whatever local filesystem "/" is, it is the system's fixed disk.
        RootCase{"removable", mountLine(1, "8:16", "/", "vfat", "/dev/sdb"), FixedDrive},
        RootCase{"zfs", mountLine(1, "0:50", "/", "zfs", "rpool/ROOT/debian"), FixedDrive},
        RootCase{"bcachefs", mountLine(1, "0:51", "/", "bcachefs", "/dev/nvme9n1"), FixedDrive},
        RootCase{"opticalImage", mountLine(1, "7:0", "/", "iso9660", "/dev/loop0"), FixedDrive},
        RootCase{"unknownBlockDevice", mountLine(1, "202:1", "/", "ext4", "/dev/xvda1"), FixedDrive},
        RootCase{"zram", mountLine(1, "252:0", "/", "ext4", "/dev/zram0"), RamDisk},
        RootCase{"sshfs", mountLine(1, "0:52", "/", "fuse.sshfs", "host:/"), NetworkDrive}),
    caseName);

// Which filesystems are the system's own, and get no letter, is the program's
// rule, not the libmount at hand's: these are where libmount 2.38 and 2.41
// differ from each other or from the rule, and a few of each side.
struct FilesystemCase : NamedCase {
    const char* fsType;
    // False means that the mount at /mnt/x leaves C as the only drive.
    bool lettered;
};

class SystemFilesystem : public ::testing::TestWithParam<FilesystemCase> {};

TEST_P(SystemFilesystem, GetsALetterOnlyWhenItIsNoneOfTheSystems)
{
    FixtureTree tree;
    const auto listing = listingBesideRoot(tree, mountLine(2, "0:60", "/mnt/x", GetParam().fsType, "x"));
    const Listing rootOnly{{"C", FixedDrive}};
    if (GetParam().lettered)
        EXPECT_EQ(listing.size(), 2u);
    else
        EXPECT_EQ(listing, rootOnly);
}

INSTANTIATE_TEST_SUITE_P(Cases, SystemFilesystem,
    ::testing::Values(FilesystemCase{"documentPortal", "fuse.portal", false}, FilesystemCase{"pidfs", "pidfs", false},
        FilesystemCase{"gvfs", "fuse.gvfsd-fuse", false}, FilesystemCase{"lxcfs", "fuse.lxcfs", false},
        FilesystemCase{"proc", "proc", false}, FilesystemCase{"tmpfs", "tmpfs", false},
        FilesystemCase{"overlay", "overlay", false}, FilesystemCase{"fusectl", "fusectl", false},
        FilesystemCase{"fuseWithoutSubtype", "fuse", true}, FilesystemCase{"fuseWithSubtype", "fuse.rclone", true},
        FilesystemCase{"sshfs", "fuse.sshfs", true}, FilesystemCase{"fuseblk", "fuseblk", true},
        FilesystemCase{"squashfs", "squashfs", true}, FilesystemCase{"nfs4", "nfs4", true}),
    caseName);

// FUSE filesystems that reach their files over the network are network drives,
// by the subtype they mount with or, mounted without one, by the server their
// source names ("SERVER#WHAT"); any other FUSE filesystem is of unknown kind.
struct FuseCase : NamedCase {
    const char* fsType;
    const char* source;
    int kind;
};

class FuseKind : public ::testing::TestWithParam<FuseCase> {};

TEST_P(FuseKind, IsNetworkWhereItsServerReachesTheNetwork)
{
    FixtureTree tree;
    EXPECT_EQ(listingBesideRoot(tree, mountLine(2, "0:60", "/mnt/x", GetParam().fsType, GetParam().source)),
        (Listing{{"C", FixedDrive}, {"D", GetParam().kind}}));
}

INSTANTIATE_TEST_SUITE_P(Cases, FuseKind,
    ::testing::Values(FuseCase{"smbnetfs", "fuse.smbnetfs", "smbnetfs", NetworkDrive},
        FuseCase{"rclone", "fuse.rclone", "remote:", NetworkDrive},
        FuseCase{"sshfs", "fuse.sshfs", "user@host:/", NetworkDrive},
        FuseCase{"s3fs", "fuse.s3fs", "s3fs", NetworkDrive}, FuseCase{"s3ql", "fuse.s3ql", "s3://bucket", NetworkDrive},
        FuseCase{"httpdirfs", "fuse.httpdirfs", "httpdirfs", NetworkDrive},
        FuseCase{"onedriver", "fuse.onedriver", "onedriver", NetworkDrive},
        FuseCase{"cephFuse", "fuse.ceph-fuse", "ceph-fuse", NetworkDrive},
        FuseCase{"curlftpfsBySource", "fuse", "curlftpfs#ftp://host/", NetworkDrive},
        FuseCase{"moosefsBySource", "fuse", "mfs#mfsmaster:9421", NetworkDrive},
        FuseCase{"localServerBySource", "fuse", "fuse-zip#archive.zip", UnknownDrive},
        FuseCase{"noServerNamed", "fuse", "#ftp://host/", UnknownDrive},
        FuseCase{"plainFuse", "fuse", "curlftpfs", UnknownDrive},
        FuseCase{"subtypeWinsOverSource", "fuse.mergerfs", "curlftpfs#x", UnknownDrive},
        FuseCase{"bindfs", "fuse.bindfs", "/srv/data", UnknownDrive},
        FuseCase{"encrypted", "fuse.gocryptfs", "/home/user/.cipher", UnknownDrive}),
    caseName);

// A loop device is a file mounted as a disk: an optical disc's image (ISO
// 9660 or UDF) is an optical drive, any other image a removable one.
struct LoopImageCase : NamedCase {
    const char* fsType;
    int kind;
};

class LoopImageKind : public ::testing::TestWithParam<LoopImageCase> {};

TEST_P(LoopImageKind, IsOpticalOnlyForADiscsFilesystem)
{
    FixtureTree tree;
    tree.addDisk("loop3", 7, 3);
    EXPECT_EQ(listingBesideRoot(tree, mountLine(2, "7:3", "/media/user/image", GetParam().fsType, "/dev/loop3")),
        (Listing{{"C", FixedDrive}, {"D", GetParam().kind}}));
}

INSTANTIATE_TEST_SUITE_P(Cases, LoopImageKind,
    ::testing::Values(LoopImageCase{"iso9660", "iso9660", OpticalDrive}, LoopImageCase{"udf", "udf", OpticalDrive},
        LoopImageCase{"squashfs", "squashfs", RemovableDrive}, LoopImageCase{"ext4", "ext4", RemovableDrive},
        LoopImageCase{"vfat", "vfat", RemovableDrive}),
    caseName);

// A partition is of its whole disk's kind: an attached image's partitions
// (losetup -P, partx -a) are loop images, an optical disc's image among them.
struct PartitionCase : NamedCase {
    const char* disk;
    bool removableDisk;
    const char* fsType;
    int kind;
};

class PartitionKind : public ::testing::TestWithParam<PartitionCase> {};

TEST_P(PartitionKind, IsItsWholeDisksKind)
{
    const auto& param = GetParam();
    const std::string partition = std::string(param.disk) + (std::string(param.disk).starts_with("sd") ? "1" : "p1");
    FixtureTree tree;
    tree.addDisk(param.disk, 7, 0, param.removableDisk);
    tree.addPartition(param.disk, partition, 259, 0);
    EXPECT_EQ(listingBesideRoot(tree, mountLine(2, "259:0", "/media/user/part", param.fsType, "/dev/" + partition)),
        (Listing{{"C", FixedDrive}, {"D", param.kind}}));
}

INSTANTIATE_TEST_SUITE_P(Cases, PartitionKind,
    ::testing::Values(PartitionCase{"imageExt4", "loop0", false, "ext4", RemovableDrive},
        PartitionCase{"imageVfat", "loop0", false, "vfat", RemovableDrive},
        PartitionCase{"hybridIso", "loop0", false, "iso9660", OpticalDrive},
        PartitionCase{"imageUdf", "loop0", false, "udf", OpticalDrive},
        PartitionCase{"disc", "sr0", true, "iso9660", OpticalDrive},
        PartitionCase{"fixedDisk", "sda", false, "ext4", FixedDrive},
        PartitionCase{"usbStick", "sdb", true, "vfat", RemovableDrive}),
    caseName);

// The exclusion is for the mount points /boot, /efi and /boot/efi themselves, not for everything
// below them: sda4 at /boot/extra is an ordinary volume and gets D.
TEST(DriveLetters, BootPartitionsGetNoLetter)
{
    FixtureTree tree;
    tree.addDisk("sda", 8, 0);
    for (unsigned partition = 1; partition <= 4; ++partition)
        tree.addPartition("sda", "sda" + std::to_string(partition), 8, partition);
    // sda3 is mounted at two boot places, so a second mount does not earn it a letter while both
    // are excluded.
    tree.writeMountTable({
        mountLine(1, "8:1", "/", "ext4", "/dev/sda1"),
        mountLine(2, "8:2", "/boot", "ext4", "/dev/sda2"),
        mountLine(3, "8:3", "/efi", "vfat", "/dev/sda3"),
        mountLine(4, "8:3", "/boot/efi", "vfat", "/dev/sda3", 2),
        mountLine(5, "8:4", "/boot/extra", "ext4", "/dev/sda4", 2),
    });
    EXPECT_EQ(listingOf(tree), (Listing{{"C", FixedDrive}, {"D", FixedDrive}}));
}

// One device can appear under its own number, under an anonymous number with its mapper name, or
// with its dm name. Here 253:0 and the two vg-root mounts are C, and /dev/dm-1 and
// /dev/mapper/vg-data are both D.
TEST(DriveLetters, MapperAndDevSourcesJoinAnonymousMountsOfOneDevice)
{
    FixtureTree tree;
    tree.addMapper("dm-0", "vg-root", 253, 0);
    tree.addMapper("dm-1", "vg-data", 253, 1);
    tree.writeMountTable({
        mountLine(1, "0:40", "/", "btrfs", "/dev/mapper/vg-root"),
        mountLine(2, "0:41", "/home", "btrfs", "/dev/mapper/vg-root"),
        mountLine(3, "253:0", "/.snapshots", "btrfs", "/dev/mapper/vg-root"),
        mountLine(4, "0:42", "/srv", "btrfs", "/dev/dm-1"),
        mountLine(5, "0:43", "/srv/www", "btrfs", "/dev/mapper/vg-data"),
    });
    EXPECT_EQ(listingOf(tree), (Listing{{"C", FixedDrive}, {"D", FixedDrive}}));
}

// A source names a device only for the filesystem types that sit on one under
// an anonymous number: a ZFS root and a btrfs volume with the same source are
// two volumes.
TEST(DriveLetters, OnlyBtrfsLikeSourcesNameTheirDevice)
{
    // If the zfs source were resolved too, both mounts would be 253:0 and the list would hold C
    // alone.
    FixtureTree tree;
    tree.addMapper("dm-0", "vg-root", 253, 0);
    tree.writeMountTable({
        mountLine(1, "0:40", "/", "zfs", "/dev/mapper/vg-root"),
        mountLine(2, "0:41", "/home", "btrfs", "/dev/mapper/vg-root"),
    });
    EXPECT_EQ(listingOf(tree), (Listing{{"C", FixedDrive}, {"D", FixedDrive}}));
}

// Source texts that would name a device only by stepping outside <sys>/class/block
// or /dev/mapper stay unresolved: the mount keeps its anonymous number and is
// an unknown drive.
TEST(DriveLetters, HostileSourcesNeverBecomePaths)
{
    FixtureTree tree;
    // The devices behind the sources really exist in the tree, so a source resolved by mistake
    // would change the list: "/dev/sda1/../sda1" would join C, and one leading to vg-root would no
    // longer be unknown.
    tree.addDisk("sda", 8, 0);
    tree.addPartition("sda", "sda1", 8, 1);
    tree.addMapper("dm-0", "vg-root", 253, 0);
    const std::vector<std::string> sources{
        "/dev/..",
        "/dev/.",
        "/dev/",
        "/dev/sda/sda1",
        "/dev/sda1/../sda1",
        "/dev//sda1",
        "/dev/mapper/..",
        "/dev/mapper/",
        "/dev/mapper/../sda1",
        "/dev/mapper/vg-root/..",
    };
    std::vector<std::string> lines{mountLine(1, "8:1", "/", "ext4", "/dev/sda1")};
    Listing expected{{"C", FixedDrive}};
    // Each source gets its own mount id, anonymous number and folder: the first is mount 10 with
    // 0:100 at /mnt/m0 and must be D, the tenth is mount 19 with 0:109 at /mnt/m9 and must be M.
    for (std::size_t index = 0; index < sources.size(); ++index) {
        lines.push_back(mountLine(10 + static_cast<int>(index), "0:" + std::to_string(100 + index),
            "/mnt/m" + std::to_string(index), "btrfs", sources[index]));
        // Kind 0 is UnknownDrive.
        expected.emplace_back(std::string(1, static_cast<char>('D' + index)), 0);
    }
    tree.writeMountTable(lines);
    EXPECT_EQ(listingOf(tree), expected);
}

// The volume keeps its letter, since the mount itself is real, but nothing about the device may be
// read through the link, so its kind stays unknown.
TEST(DriveLetters, SysfsLinksLeavingTheRootAreIgnored)
{
    FixtureTree tree;
    tree.addDisk("sda", 8, 0);
    const auto outside = tree.makeDirectory("outside/sdz");
    // An entry under sys/dev/block normally links to the device's folder within sys; this one
    // points to a folder outside it.
    std::filesystem::create_symlink(outside, tree.base() / "sys/dev/block/8:5");
    tree.writeMountTable(
        {mountLine(1, "8:0", "/", "ext4", "/dev/sda"), mountLine(2, "8:5", "/mnt/z", "ext4", "/dev/sdz")});
    EXPECT_EQ(listingOf(tree), (Listing{{"C", FixedDrive}, {"D", UnknownDrive}}));
}

// The kernel writes space, tab, newline and backslash in a mount point as \040, \011, \012 and
// \134, so that a line still splits at its spaces. The doubled backslashes put those escapes into
// the file as text.
TEST(DriveLetters, EscapedMountPointsAreOneVolumeEach)
{
    FixtureTree tree;
    tree.addDisk("sda", 8, 0);
    tree.addDisk("sdb", 8, 16);
    tree.writeMountTable({
        mountLine(1, "8:0", "/", "ext4", "/dev/sda"),
        mountLine(2, "8:16", "/media/user/My\\040Disk\\012with\\011tabs\\134", "ext4", "/dev/sdb"),
        mountLine(3, "8:16", "/media/user/My\\040Disk\\040bind", "ext4", "/dev/sdb"),
    });
    // Both mounts are 8:16 and share the one letter D, however odd their paths.
    EXPECT_EQ(listingOf(tree), (Listing{{"C", FixedDrive}, {"D", FixedDrive}}));
}

// A chroot into a plain folder: the table lists no mount at "/", as the
// folder's own filesystem is mounted outside the root. C is that filesystem,
// known by the device number of the root directory.
std::string deviceTextOf(const std::filesystem::path& path)
{
    struct stat status{};
    // An error here must stop the test, as a zeroed status would name device 0:0 and the table
    // would then describe the wrong filesystem.
    if (stat(path.c_str(), &status) != 0)
        throw std::runtime_error("cannot stat " + path.string());
    // Decimal major and minor, the form used in the device field of a mount table line.
    return std::to_string(major(status.st_dev)) + ":" + std::to_string(minor(status.st_dev));
}

// All lines name parent 40, which is not in the table, and none is at "/". C must then be made
// from the root folder's own device number.
TEST(DriveLetters, WithoutAMountAtTheRootCIsTheFilesystemThatHoldsIt)
{
    FixtureTree tree;
    // A real folder on the test machine, so its device number is known only at run time and has to
    // be asked for.
    const auto root = tree.roots().root;
    tree.addDisk("sdb", 8, 16);
    tree.writeMountTable({
        mountLine(50, "0:5", "/proc", "proc", "proc", 40),
        mountLine(51, "8:16", "/data", "ext4", "/dev/sdb", 40),
        mountLine(52, deviceTextOf(root), "/home", "ext4", "/dev/sdz9", 40),
    });
    LinuxVolumeTable table(tree.roots());
    // Three mounts give two volumes, as /proc gets no letter. The test stops here on a wrong count
    // because both entries are indexed below.
    ASSERT_EQ(table.volumes().size(), 2u) << "/home is the same volume as C";
    const auto& c = table.volumes()[0];
    EXPECT_EQ(c.letter, "C");
    EXPECT_EQ(c.kind, FixedDrive);
    // The root folder is the place C is reached at, even though the only mount listed for its
    // filesystem is at /home.
    EXPECT_EQ(c.mountPoint, root.string());
    EXPECT_EQ(c.fsType + " " + c.source, "ext4 /dev/sdz9") << "as the table has the volume elsewhere";
    EXPECT_EQ(table.volumes()[1].letter + table.volumes()[1].mountPoint, "D/data");
    // The test adds no udev record for this device, so the serial falls back on the filesystem id
    // of the root folder. The reader's number is unsigned, hence the cast of the expected id.
    EXPECT_EQ(VolumeSerialReader(tree.roots().dev, tree.roots().udev).serialOf(c).number,
        static_cast<std::uint32_t>(filesystemIdOf(root)));

    // With no other mount of it, and even with no table entry at all, C is
    // still there.
    tree.writeMountTable({});
    // The new service sees the emptied table. Only the count and the letter are checked, as the
    // table no longer gives a type or source for C.
    const auto alone = listingOf(tree);
    ASSERT_EQ(alone.size(), 1u);
    EXPECT_EQ(alone.front().first, "C");
}

// With no mount of C in its own table (the usual chroot), C's type and source
// are those of the mount that holds the root, as a process outside the chroot
// lists it; the mount's ID, not its device alone, picks the line.
void writeProcessFile(const FixtureTree& tree, const std::string& file, const std::vector<std::string>& lines)
{
    const auto path = tree.base() / "proc" / file;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path);
    for (const auto& line : lines)
        out << line << "\n";
}

TEST(DriveLetters, WithoutAnyMountOfTheRootCIsDescribedAsTheFirstProcessSeesIt)
{
    FixtureTree tree;
    const auto root = tree.roots().root;
    tree.writeMountTable({mountLine(50, "0:5", "/proc", "proc", "proc", 40)});
    const auto writeFirstProcessTable
        = [&](const std::vector<std::string>& lines) { writeProcessFile(tree, "1/mountinfo", lines); };
    const auto describedC = [&] {
        LinuxVolumeTable table(tree.roots());
        const auto& c = table.volumes().at(0);
        return c.letter + " " + std::to_string(c.kind) + " " + c.fsType + " " + c.source;
    };
    const auto held = mountIdOf(root);
    const std::string fixed = std::to_string(FixedDrive);

    writeFirstProcessTable({
        mountLine(1, "254:0", "/", "ext4", "/dev/vda", 0),
        mountLine(held + 1000, deviceTextOf(root), "/srv/bind", "ext4", "/dev/other", 1),
        mountLine(held, deviceTextOf(root), "/srv", "ext4", "/dev/sdz9", 1),
    });
    EXPECT_EQ(describedC(), "C " + fixed + " ext4 /dev/sdz9");

    // A network filesystem there makes C a network drive.
    writeFirstProcessTable({mountLine(held, deviceTextOf(root), "/srv", "nfs4", "nas:/export", 1)});
    EXPECT_EQ(describedC(), "C " + std::to_string(NetworkDrive) + " nfs4 nas:/export");

    // Another namespace's table, or none: C is still there, undescribed.
    writeFirstProcessTable({mountLine(held, "8:99", "/srv", "ext4", "/dev/sdz9", 1)});
    EXPECT_EQ(describedC().substr(0, 2), "C ");
    EXPECT_EQ(LinuxVolumeTable(tree.roots()).volumes().at(0).source, "");
    std::filesystem::remove_all(tree.base() / "proc/1");
    EXPECT_EQ(LinuxVolumeTable(tree.roots()).volumes().at(0).source, "");
}

// The process that ran chroot, or one before it, is outside: the ancestors are
// asked nearest first, past those inside the chroot, before the first process.
TEST(DriveLetters, WithoutAnyMountOfTheRootCIsDescribedAsAnAncestorSeesIt)
{
    FixtureTree tree;
    const auto root = tree.roots().root;
    const auto held = mountIdOf(root);
    const auto device = deviceTextOf(root);
    const std::vector<std::string> insideTable{mountLine(50, "0:5", "/proc", "proc", "proc", 40)};
    tree.writeMountTable(insideTable);
    // A command name may hold parentheses and spaces.
    writeProcessFile(tree, "self/stat", {"300 (a) S 9 (b) S 200 300 300 0 -1"});
    writeProcessFile(tree, "200/stat", {"200 (bash) S 100 200 200 0 -1"});
    writeProcessFile(tree, "200/mountinfo", insideTable);
    writeProcessFile(tree, "100/stat", {"100 (chroot) S 1 100 100 0 -1"});
    writeProcessFile(tree, "100/mountinfo", {mountLine(held, device, "/srv", "btrfs", "/dev/sdz9", 1)});
    writeProcessFile(tree, "1/mountinfo", {mountLine(held, device, "/srv", "ext4", "/dev/first", 1)});
    const auto c = LinuxVolumeTable(tree.roots()).volumes().at(0);
    EXPECT_EQ(c.fsType + " " + c.source, "btrfs /dev/sdz9");
}

} // namespace
} // namespace velquarin::test
