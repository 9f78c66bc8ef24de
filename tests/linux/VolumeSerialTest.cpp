#include "FixtureTree.h"
#include "NamedCase.h"

#include "drives/linux/LinuxDriveService.h"
#include "drives/linux/LinuxVolumeTable.h"
#include "drives/linux/VolumeSerialReader.h"
#include "platform/SystemFailure.h"

#include <cerrno>
#include <climits>
#include <fstream>
#include <gtest/gtest.h>
#include <ostream>

namespace velquarin::test {
namespace {

constexpr const char* ext4Uuid = "d1b6f0a2-1c3e-4f5a-9b7c-0123456789ab";

// A container's root, on no block device: D is the volume each case mounts.
const std::string overlayRoot = mountLine(1, "0:50", "/", "overlay", "overlay");

// Makes a new service for each call, so a test may change the tree between two calls and see the
// effect.
std::int32_t serialOf(const FixtureTree& tree, const std::string& letter)
{
    LinuxDriveService service(tree.roots());
    return service.GetDrive(letter)->SerialNumber();
}

struct UdevCase : NamedCase {
    std::vector<std::string> properties;
    // The type in the mount table, which may differ from ID_FS_TYPE in the record.
    const char* mountType;
    std::int32_t serial;
};

class SerialFromUdev : public ::testing::TestWithParam<UdevCase> {};

// D is a partition whose udev record carries the identifier.
TEST_P(SerialFromUdev, DerivesTheSerialPerFilesystem)
{
    FixtureTree tree;
    tree.addDisk("sda", 8, 0);
    tree.addPartition("sda", "sda1", 8, 1);
    tree.addUdevRecord(8, 1, GetParam().properties);
    tree.writeMountTable({
        overlayRoot,
        mountLine(2, "8:1", "/data", GetParam().mountType, "/dev/sda1"),
    });
    EXPECT_EQ(serialOf(tree, "D"), GetParam().serial);
}

INSTANTIATE_TEST_SUITE_P(Filesystems, SerialFromUdev,
    ::testing::Values(UdevCase{"vfat", {"ID_FS_TYPE=vfat", "ID_FS_UUID=1A2B-3C4D"}, "vfat", 0x1A2B3C4D},
        UdevCase{"exfatHighBit", {"ID_FS_TYPE=exfat", "ID_FS_UUID=ABCD-1234"}, "exfat",
            static_cast<std::int32_t>(0xABCD1234u)},
        UdevCase{"ntfsOnFuseblk", {"ID_FS_TYPE=ntfs", "ID_FS_UUID=0123456789ABCDEF"}, "fuseblk",
            static_cast<std::int32_t>(0x89ABCDEFu)},
        UdevCase{"ntfs3", {"ID_FS_TYPE=ntfs", "ID_FS_UUID=0000000012345678"}, "ntfs3", 0x12345678},
        UdevCase{"ext4", {"ID_FS_TYPE=ext4", std::string("ID_FS_UUID=") + ext4Uuid}, "ext4",
            static_cast<std::int32_t>(0xD1B6F0A2u)},
        UdevCase{"xfsMax", {"ID_FS_TYPE=xfs", "ID_FS_UUID=7fffffff-0000-4000-8000-000000000000"}, "xfs", INT32_MAX},
        UdevCase{
            "btrfsMin", {"ID_FS_TYPE=btrfs", "ID_FS_UUID=80000000-0000-4000-8000-000000000000"}, "btrfs", INT32_MIN},
        UdevCase{"zero", {"ID_FS_TYPE=ext4", "ID_FS_UUID=00000000-0000-0000-0000-000000000000"}, "ext4", 0},
        UdevCase{"typeFromMount", {"ID_FS_UUID=1234-ABCD"}, "vfat", 0x1234ABCD},
        // udev records a FAT or NTFS volume whose volume ID is zero without an identifier.
        UdevCase{"vfatZero", {"ID_FS_TYPE=vfat"}, "vfat", 0}, UdevCase{"exfatZero", {"ID_FS_TYPE=exfat"}, "exfat", 0},
        UdevCase{"ntfsZero", {"ID_FS_TYPE=ntfs", "ID_FS_UUID="}, "fuseblk", 0},
        // As libudev reads a record: the last of repeated keys counts.
        UdevCase{
            "lastUuidWins", {"ID_FS_TYPE=vfat", "ID_FS_UUID=1111-1111", "ID_FS_UUID=2222-2222"}, "vfat", 0x22222222},
        UdevCase{"lastTypeWins", {"ID_FS_TYPE=ext4", "ID_FS_UUID=0000-0007", "ID_FS_TYPE=vfat"}, "vfat", 7}),
    caseName);

// D has a udev record (maybe unusable), a filesystem image as its device node
// and a real folder as its mount point: each source is tried in turn.
class SourceOrder : public ::testing::Test {
protected:
    void SetUp() override
    {
        tree.addDisk("sda", 8, 0);
        tree.addPartition("sda", "sda1", 8, 1);
        mountPoint = tree.makeDirectory("data");
        tree.writeMountTable({
            overlayRoot,
            mountLine(mountIdOf(mountPoint), "8:1", mountPoint.string(), "vfat", "/dev/sda1"),
        });
    }

    FixtureTree tree;
    std::filesystem::path mountPoint;
};

TEST_F(SourceOrder, UdevComesFirst)
{
    tree.addUdevRecord(8, 1, {"ID_FS_TYPE=vfat", "ID_FS_UUID=0000-0042"});
    tree.makeVfatImage("sda1", "1234ABCD");
    EXPECT_EQ(serialOf(tree, "D"), 0x42);
}

TEST_F(SourceOrder, UnusableUdevRecordFallsBackToTheSuperblock)
{
    // The first identifier lacks its dash, the second has no hex digits, and the third record
    // names neither type nor identifier. None of them may end the search or give 0.
    for (const std::vector<std::string>& record : {
             std::vector<std::string>{"ID_FS_TYPE=vfat", "ID_FS_UUID=00000042"},
             std::vector<std::string>{"ID_FS_TYPE=vfat", "ID_FS_UUID=zzzz-zzzz"},
             std::vector<std::string>{"ID_PATH=pci-0000:00:1f.2-ata-1"},
         }) {
        tree.addUdevRecord(8, 1, record);
        tree.makeVfatImage("sda1", "1234ABCD");
        EXPECT_EQ(serialOf(tree, "D"), 0x1234ABCD) << record.front();
        // Both sources are taken away again, so each record is tried on a tree without leftovers.
        std::filesystem::remove(tree.base() / "dev/sda1");
        std::filesystem::remove(tree.base() / "udev/data/b8:1");
    }
}

TEST_F(SourceOrder, SuperblockTypeJudgesItsOwnIdentifier)
{
    // Mounted as vfat in the table, but the device holds ext4: the UUID counts.
    tree.makeExt4Image("sda1", ext4Uuid);
    // Judged by the mounted type vfat, the UUID would be malformed and the number lost.
    EXPECT_EQ(serialOf(tree, "D"), static_cast<std::int32_t>(0xD1B6F0A2u));
}

TEST_F(SourceOrder, TheSerialSaysWhichSourceGaveIt)
{
    const auto serialOfD = [&] {
        const LinuxVolumeTable table(tree.roots());
        VolumeSerialReader serials(tree.roots().dev, tree.roots().udev);
        return serials.serialOf(*table.volumeLettered("D"));
    };
    EXPECT_EQ(serialOfD().source, "filesystem id");
    tree.makeVfatImage("sda1", "1234ABCD");
    EXPECT_EQ(serialOfD().source, "superblock");
    EXPECT_EQ(serialOfD().number, 0x1234ABCDu);
    tree.addUdevRecord(8, 1, {"ID_FS_TYPE=vfat", "ID_FS_UUID=0000-0042"});
    EXPECT_EQ(serialOfD().source, "udev");
    EXPECT_EQ(serialOfD().number, 0x42u);
}

TEST_F(SourceOrder, SuperblockWithoutVolumeIdGivesZero)
{
    // A volume ID of zero is an answer, not a missing one: the search must stop here and not go on
    // to the filesystem ID.
    tree.makeVfatImage("sda1", "00000000");
    EXPECT_EQ(serialOf(tree, "D"), 0);
}

TEST_F(SourceOrder, FilesystemIdWhenNoIdentifierCanBeRead)
{
    const std::int32_t expected = filesystemIdOf(mountPoint);
    EXPECT_EQ(serialOf(tree, "D"), expected) << "no udev record, no device node";

    // The device can now be read, but 64 KiB of zero bytes carry no filesystem signature.
    std::ofstream(tree.base() / "dev/sda1") << std::string(65536, '\0');
    EXPECT_EQ(serialOf(tree, "D"), expected) << "device without a filesystem";
}

TEST(VolumeSerial, NetworkVolumeUsesTheFilesystemId)
{
    FixtureTree tree;
    const auto mountPoint = tree.makeDirectory("nas");
    tree.writeMountTable({
        overlayRoot,
        mountLine(mountIdOf(mountPoint), "0:60", mountPoint.string(), "nfs4", "nas:/export"),
    });
    EXPECT_EQ(serialOf(tree, "D"), filesystemIdOf(mountPoint));
}

TEST(VolumeSerial, EscapedMountPointIsStatfsedUnescaped)
{
    FixtureTree tree;
    const auto mountPoint = tree.makeDirectory("My Disk\nwith\ttab\\");
    const auto escaped = (tree.base() / "mnt").string() + "/My\\040Disk\\012with\\011tab\\134";
    tree.writeMountTable({
        overlayRoot,
        mountLine(mountIdOf(mountPoint), "0:61", escaped, "nfs", "server:/x"),
    });
    EXPECT_EQ(serialOf(tree, "D"), filesystemIdOf(mountPoint));
}

TEST(VolumeSerial, FirstMountOfADuplicateIsTheOneAsked)
{
    FixtureTree tree;
    tree.addDisk("sdb", 8, 16);
    const auto first = tree.makeDirectory("first");
    tree.writeMountTable({
        overlayRoot,
        mountLine(mountIdOf(first), "8:16", first.string(), "ext4", "/dev/sdb"),
        mountLine(3, "8:16", (tree.base() / "missing-bind").string(), "ext4", "/dev/sdb"),
    });
    EXPECT_EQ(serialOf(tree, "D"), filesystemIdOf(first));
}

TEST(VolumeSerial, StatfsFailureIsAServiceFailure)
{
    FixtureTree tree;
    tree.writeMountTable({overlayRoot, mountLine(2, "0:60", (tree.base() / "gone").string(), "nfs", "nas:/gone")});
    LinuxDriveService service(tree.roots());
    const auto drive = service.GetDrive("D");
    try {
        drive->SerialNumber();
        FAIL() << "statfs of a missing mount point succeeded";
    } catch (const SystemFailure& error) {
        EXPECT_EQ(error.number(), ENOENT);
        EXPECT_EQ(error.numberText(), "2");
        EXPECT_EQ(error.description(), "No such file or directory");
    }
}

// What the serial number of D fails with, as the tool shows it.
std::string failureOfD(const FixtureTree& tree)
{
    LinuxDriveService service(tree.roots());
    try {
        return "no failure: " + std::to_string(service.GetDrive("D")->SerialNumber());
    } catch (const SystemFailure& error) {
        return std::string(error.what()) + ": " + error.subject();
    }
}

// The table names a mount that is no longer at its mount point (unmounted,
// or covered, since the table was read): the folder now shows the filesystem
// around it, whose number is not D's.
TEST(VolumeSerial, AVolumeGoneFromItsMountPointLendsNoOtherNumber)
{
    FixtureTree tree;
    const auto mountPoint = tree.makeDirectory("gone");
    tree.writeMountTable({
        overlayRoot,
        mountLine(mountIdOf(mountPoint) + 1000, "0:60", mountPoint.string(), "nfs4", "nas:/export"),
    });
    EXPECT_EQ(failureOfD(tree), "Error 19: No such device: " + mountPoint.string());
}

// FUSE filesystems (exfat-fuse, ntfs-3g) all have the filesystem id 0, which
// is no number, and their server may never answer: they are never asked.
TEST(VolumeSerial, AFuseVolumeWithoutIdentifierHasNoNumber)
{
    FixtureTree tree;
    tree.addDisk("sdb", 8, 16);
    tree.addPartition("sdb", "sdb1", 8, 17);
    const auto mountPoint = tree.makeDirectory("stick");
    tree.writeMountTable({
        overlayRoot,
        mountLine(mountIdOf(mountPoint), "8:17", mountPoint.string(), "fuseblk", "/dev/sdb1"),
    });
    EXPECT_EQ(failureOfD(tree), "Error 2: No such file or directory: " + (tree.base() / "dev/sdb1").string())
        << "the device read's own failure";

    std::ofstream(tree.base() / "dev/sdb1") << std::string(65536, '\0');
    EXPECT_EQ(failureOfD(tree), "Error 61: No data available: " + mountPoint.string()) << "a device with no filesystem";

    std::filesystem::remove(tree.base() / "dev/sdb1");
    tree.makeVfatImage("sdb1", "DEADBEEF");
    EXPECT_EQ(failureOfD(tree), "no failure: " + std::to_string(static_cast<std::int32_t>(0xDEADBEEFu)));
}

} // namespace
} // namespace velquarin::test
