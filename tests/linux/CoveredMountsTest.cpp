#include "FixtureTree.h"
#include "NamedCase.h"

#include "drives/linux/LinuxVolumeTable.h"
#include "platform/SystemFailure.h"

#include <cerrno>
#include <gtest/gtest.h>
#include <ostream>

namespace velquarin::test {
namespace {

// A lettered drive as the service sees it: letter, kind and where it is reached.
struct Lettered {
    std::string letter;
    int kind;
    // The mount that is left reachable, which need not be the volume's first line in the table.
    std::string mountPoint;

    // Compares all three fields, so a right letter at a wrong mount point fails as well.
    friend bool operator==(const Lettered&, const Lettered&) = default;
    // GoogleTest prints a failed comparison through this operator; without it the drives would
    // show as raw bytes.
    friend std::ostream& operator<<(std::ostream& out, const Lettered& drive)
    {
        return out << drive.letter << "(" << drive.kind << ") at " << drive.mountPoint;
    }
};

// Keeps the table's own order, so comparing the result also checks the order of the letters. The
// mount table has to be written before this is called.
std::vector<Lettered> letteredIn(const FixtureTree& tree)
{
    const LinuxVolumeTable table(tree.roots());
    std::vector<Lettered> drives;
    for (const auto& volume : table.volumes())
        drives.push_back({volume.letter, volume.kind, volume.mountPoint});
    return drives;
}

// "/" on sda1; sdb1, a second fixed disk, is the volume the cases move around.
void addTwoDisks(const FixtureTree& tree)
{
    tree.addDisk("sda", 8, 0);
    tree.addPartition("sda", "sda1", 8, 1);
    tree.addDisk("sdb", 8, 16);
    tree.addPartition("sdb", "sdb1", 8, 17);
}

// Mount 1, which the cases name as parent or cover with a second mount at "/".
const std::string root = mountLine(1, "8:1", "/", "ext4", "/dev/sda1");

struct CoverCase : NamedCase {
    std::vector<std::string> lines;
    std::vector<Lettered> drives;
};

class CoveredMounts : public ::testing::TestWithParam<CoverCase> {};

// The lists are compared whole, so a drive too many fails just like a missing one.
TEST_P(CoveredMounts, AVolumeIsReachedOnlyWhereNoMountCoversIt)
{
    FixtureTree tree;
    addTwoDisks(tree);
    tree.writeMountTable(GetParam().lines);
    EXPECT_EQ(letteredIn(tree), GetParam().drives);
}

// Expected wherever sda1 stays reachable at "/".
const Lettered rootDrive{"C", FixedDrive, "/"};

INSTANTIATE_TEST_SUITE_P(Cases, CoveredMounts,
    ::testing::Values(CoverCase{"TmpfsOverTheMountPoint",
                          {root, mountLine(2, "8:17", "/mnt/d", "ext4", "/dev/sdb1"),
                              mountLine(3, "0:40", "/mnt/d", "tmpfs", "tmpfs")},
                          {rootDrive}},
        CoverCase{"TmpfsOnTopOfTheVolume",
            {root, mountLine(2, "8:17", "/mnt/d", "ext4", "/dev/sdb1"),
                mountLine(3, "0:40", "/mnt/d", "tmpfs", "tmpfs", 2)},
            {rootDrive}},
        CoverCase{"TmpfsOverAParent",
            {root, mountLine(2, "8:17", "/mnt/p/d", "ext4", "/dev/sdb1"), mountLine(3, "0:40", "/mnt/p", "tmpfs", "x")},
            {rootDrive}},
        CoverCase{"FuseOverAParent",
            {root, mountLine(2, "8:17", "/mnt/q/d", "ext4", "/dev/sdb1"),
                mountLine(3, "0:41", "/mnt/q", "fuse.hang", "hang")},
            {rootDrive, {"D", UnknownDrive, "/mnt/q"}}},
        CoverCase{
            "ASecondRootHidesTheFirst", {root, mountLine(2, "0:40", "/", "tmpfs", "tmpfs")}, {{"C", RamDisk, "/"}}},
        CoverCase{"NewRootCoversEverythingMountedBefore",
            {root, mountLine(2, "8:17", "/mnt/d", "ext4", "/dev/sdb1"), mountLine(3, "0:40", "/", "tmpfs", "rootfs")},
            {{"C", RamDisk, "/"}}},
        CoverCase{"MountsOnTopOfANewRootAreReached",
            {root, mountLine(2, "0:40", "/", "tmpfs", "rootfs"),
                mountLine(3, "8:17", "/mnt/d", "ext4", "/dev/sdb1", 2)},
            {{"C", RamDisk, "/"}, {"D", FixedDrive, "/mnt/d"}}},
        CoverCase{"AMountBelowDoesNotCoverIt",
            {root, mountLine(2, "8:17", "/mnt/d", "ext4", "/dev/sdb1"),
                mountLine(3, "0:40", "/mnt/d/cache", "tmpfs", "tmpfs")},
            {rootDrive, {"D", FixedDrive, "/mnt/d"}}},
        CoverCase{"ASiblingWithTheSameLeadingTextDoesNotCoverIt",
            {root, mountLine(2, "8:17", "/mnt/d", "ext4", "/dev/sdb1"), mountLine(3, "0:40", "/mnt/dx", "tmpfs", "x"),
                mountLine(4, "0:41", "/mnt/d-old", "tmpfs", "x")},
            {rootDrive, {"D", FixedDrive, "/mnt/d"}}},
        CoverCase{"ACoveredFirstMountLeavesTheNextOne",
            {root, mountLine(2, "8:17", "/mnt/a", "ext4", "/dev/sdb1"),
                mountLine(3, "8:17", "/mnt/b", "ext4", "/dev/sdb1"), mountLine(4, "0:40", "/mnt/a", "tmpfs", "tmpfs")},
            {rootDrive, {"D", FixedDrive, "/mnt/b"}}},
        CoverCase{"RemountedOverItselfIsStillReached",
            {root, mountLine(2, "8:17", "/mnt/d", "ext4", "/dev/sdb1"),
                mountLine(3, "8:17", "/mnt/d", "ext4", "/dev/sdb1")},
            {rootDrive, {"D", FixedDrive, "/mnt/d"}}},
        CoverCase{"RootVolumeMountedFirstElsewhere",
            {mountLine(1, "8:1", "/data", "ext4", "/dev/sda1", 2), mountLine(2, "8:1", "/", "ext4", "/dev/sda1", 90)},
            {rootDrive}},
        // The same three mounts in two orders: sda1 at "/" and at /mnt/x, then
        // tmpfs over "/", which hides both.
        CoverCase{"CoveredRootAlsoMountedBefore",
            {mountLine(1, "8:1", "/mnt/x", "ext4", "/dev/sda1", 2), mountLine(2, "8:1", "/", "ext4", "/dev/sda1", 90),
                mountLine(3, "0:40", "/", "tmpfs", "tmpfs", 2)},
            {{"C", RamDisk, "/"}}},
        CoverCase{"CoveredRootAlsoMountedAfter",
            {mountLine(1, "8:1", "/", "ext4", "/dev/sda1"), mountLine(2, "8:1", "/mnt/x", "ext4", "/dev/sda1"),
                mountLine(3, "0:40", "/", "tmpfs", "tmpfs")},
            {{"C", RamDisk, "/"}}},
        // The tree, not the order of lines: `mount --move` keeps a mount's
        // place in the table and gives it a new parent.
        CoverCase{"MovedIntoANewerMount",
            {root, mountLine(2, "8:17", "/mnt/t/x", "ext4", "/dev/sdb1", 3),
                mountLine(3, "0:40", "/mnt/t", "tmpfs", "tmpfs")},
            {rootDrive, {"D", FixedDrive, "/mnt/t/x"}}},
        CoverCase{"AnOlderMountMovedOverAParent",
            {root, mountLine(2, "0:40", "/mnt/p", "tmpfs", "tmpfs"),
                mountLine(3, "8:17", "/mnt/p/d", "ext4", "/dev/sdb1")},
            {rootDrive}},
        CoverCase{"AnOlderMountMovedOntoIt",
            {root, mountLine(2, "0:40", "/mnt/d", "tmpfs", "tmpfs", 3),
                mountLine(3, "8:17", "/mnt/d", "ext4", "/dev/sdb1")},
            {rootDrive}},
        CoverCase{"InsideAMountThatIsCovered",
            {root, mountLine(2, "0:40", "/mnt/t", "tmpfs", "tmpfs"),
                mountLine(3, "8:17", "/mnt/t/x", "ext4", "/dev/sdb1", 2),
                mountLine(4, "0:41", "/mnt/t", "tmpfs", "tmpfs", 2)},
            {rootDrive}},
        CoverCase{"ALoopOfParentsReachesNothing",
            {root, mountLine(2, "8:17", "/mnt/a", "ext4", "/dev/sdb1", 3),
                mountLine(3, "8:17", "/mnt/a/b", "ext4", "/dev/sdb1", 2)},
            {rootDrive}}),
    caseName);

// Mount sources are texts that whoever mounts chooses (a FUSE filesystem's
// "fsname" option). Only a filesystem that really sits on a block device
// under an anonymous number is mapped to the device its source names.
struct SourceCase : NamedCase {
    const char* fsType;
    // What D must be, although the source text is the same in all cases.
    int kind;
};

class CallerChosenSources : public ::testing::TestWithParam<SourceCase> {};

// The source names sdb1, a fixed disk, under the anonymous number 0:50. Believing it for every
// type would make all the cases FixedDrive; only btrfs may come out so.
TEST_P(CallerChosenSources, NameTheirDeviceOnlyWhereTheFilesystemSitsOnIt)
{
    FixtureTree tree;
    addTwoDisks(tree);
    // The recorded type ext4 equals none of the mounted types, and btrfs is mapped to the device
    // all the same.
    tree.addUdevRecord(8, 17, {"ID_FS_TYPE=ext4", "ID_FS_UUID=5ca1ab1e-0000-4000-8000-000000000000"});
    tree.writeMountTable({root, mountLine(2, "0:50", "/home/mallory/disk", GetParam().fsType, "/dev/sdb1")});
    EXPECT_EQ(letteredIn(tree), (std::vector<Lettered>{rootDrive, {"D", GetParam().kind, "/home/mallory/disk"}}));
}

INSTANTIATE_TEST_SUITE_P(Cases, CallerChosenSources,
    ::testing::Values(SourceCase{"fuseSubtype", "fuse.spoof", UnknownDrive},
        SourceCase{"fuseblkWithoutItsDevice", "fuseblk", UnknownDrive}, SourceCase{"zfs", "zfs", UnknownDrive},
        SourceCase{"sshfs", "fuse.sshfs", NetworkDrive}, SourceCase{"btrfs", "btrfs", FixedDrive}),
    caseName);

// The kernel's filesystem id is the one source that walks the mount point's
// path, and a FUSE or network filesystem on that path may never answer.
struct CrossingCase : NamedCase {
    const char* parentType;
    // True if reading the serial must fail instead of walking through the parent mount.
    bool refused;
};

class FilesystemIdPath : public ::testing::TestWithParam<CrossingCase> {};

TEST_P(FilesystemIdPath, NeverCrossesAFuseOrNetworkMount)
{
    FixtureTree tree;
    addTwoDisks(tree);
    const auto parent = tree.makeDirectory("remote");
    const auto mountPoint = tree.makeDirectory("remote/disk");
    tree.writeMountTable({
        root,
        mountLine(2, "0:60", parent.string(), GetParam().parentType, "server:/export"),
        mountLine(mountIdOf(mountPoint), "8:17", mountPoint.string(), "ext4", "/dev/sdb1", 2),
    });
    LinuxDriveService service(tree.roots());
    const auto d = service.GetDrive("D");
    ASSERT_EQ(d->DriveType(), FixedDrive);
    if (!GetParam().refused) {
        EXPECT_EQ(d->SerialNumber(), filesystemIdOf(mountPoint));
        return;
    }
    try {
        d->SerialNumber();
        ADD_FAILURE() << "statfs went through " << GetParam().parentType;
    } catch (const SystemFailure& error) {
        EXPECT_EQ(error.number(), EREMOTE);
        EXPECT_EQ(error.description(), "Object is remote");
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, FilesystemIdPath,
    ::testing::Values(CrossingCase{"nfs", "nfs4", true}, CrossingCase{"sshfs", "fuse.sshfs", true},
        CrossingCase{"fuse", "fuse", true}, CrossingCase{"fuseSubtype", "fuse.hang", true},
        CrossingCase{"fuseblk", "fuseblk", true}, CrossingCase{"cifs", "cifs", true},
        CrossingCase{"ext4", "ext4", false}, CrossingCase{"tmpfs", "tmpfs", false}),
    caseName);

// Every absolute path starts at "/", so refusing a network root would leave no volume below it
// with a filesystem id. Only remote mounts between the root and the volume count.
TEST(FilesystemIdPath, ANetworkRootIsNoObstacle)
{
    FixtureTree tree;
    addTwoDisks(tree);
    const auto mountPoint = tree.makeDirectory("disk");
    tree.writeMountTable({
        mountLine(1, "0:60", "/", "nfs", "server:/root"),
        mountLine(mountIdOf(mountPoint), "8:17", mountPoint.string(), "ext4", "/dev/sdb1"),
    });
    LinuxDriveService service(tree.roots());
    EXPECT_EQ(service.GetDrive("D")->SerialNumber(), filesystemIdOf(mountPoint));
}

// The tmpfs (3) lies on the nfs4 mount (2) at the same folder, and the disk hangs on mount 3. The
// walk enters the tmpfs and never the nfs4 mount, so looking for any remote line with a matching
// path would refuse too much.
TEST(FilesystemIdPath, ACoveredRemoteMountIsNotOnThePath)
{
    FixtureTree tree;
    addTwoDisks(tree);
    const auto parent = tree.makeDirectory("remote");
    const auto mountPoint = tree.makeDirectory("remote/disk");
    tree.writeMountTable({
        root,
        mountLine(2, "0:60", parent.string(), "nfs4", "server:/export"),
        mountLine(3, "0:61", parent.string(), "tmpfs", "tmpfs", 2),
        mountLine(mountIdOf(mountPoint), "8:17", mountPoint.string(), "ext4", "/dev/sdb1", 3),
    });
    LinuxDriveService service(tree.roots());
    EXPECT_EQ(service.GetDrive("D")->SerialNumber(), filesystemIdOf(mountPoint));
}

} // namespace
} // namespace velquarin::test
