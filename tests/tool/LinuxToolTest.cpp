#include "FixtureTree.h"
#include "JsonCheck.h"

#include "drives/DriveSerialLookup.h"
#include "drives/linux/LinuxDriveService.h"
#include "tool/DrivesTool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

// velquarin-drives over the Linux drive service's records on fixture trees:
// the same reading of the volumes as the window's, with where each is mounted.
namespace velquarin::tool {
namespace {

using velquarin::test::evaluateJson;
using velquarin::test::FixtureTree;
using velquarin::test::mountIdOf;
using velquarin::test::mountLine;
using velquarin::test::writeTwoDiskSystem;

ToolResult runOn(const FixtureTree& tree, const std::vector<std::string>& arguments)
{
    return runDrivesTool(
        arguments, [roots = tree.roots()](const DriveRequest& request) { return readVolumes(roots, request); });
}

// Besides those, fixed volumes whose serial comes from the superblock and from
// the kernel's filesystem id, and a removable stick. Every mount point is a
// real folder, so that --all finds a serial number for each.
void writeEverySource(const FixtureTree& tree)
{
    tree.addDisk("sda", 8, 0);
    tree.addPartition("sda", "sda1", 8, 1);
    tree.addPartition("sda", "sda2", 8, 2);
    tree.addDisk("sdb", 8, 16);
    tree.addPartition("sdb", "sdb1", 8, 17);
    tree.addDisk("sdc", 8, 32);
    tree.addPartition("sdc", "sdc1", 8, 33);
    tree.addDisk("sdd", 8, 48, true);
    tree.addPartition("sdd", "sdd1", 8, 49);
    tree.addDisk("sr0", 11, 0, true);
    tree.addUdevRecord(8, 1, {"ID_FS_TYPE=ext4", "ID_FS_UUID=f00dcafe-0000-4000-8000-000000000000"});
    tree.addUdevRecord(8, 2, {"ID_FS_TYPE=vfat", "ID_FS_UUID=0012-3456"});
    tree.addUdevRecord(8, 49, {"ID_FS_TYPE=vfat", "ID_FS_UUID=ABCD-0001"});
    tree.makeExt4Image("sdb1", "89abcdef-1111-4222-8333-444455556666");
    const auto at = [&](const char* name, const char* device, const char* fsType, const char* source) {
        const auto folder = tree.makeDirectory(name);
        return mountLine(mountIdOf(folder), device, folder.string(), fsType, source);
    };
    tree.writeMountTable({
        mountLine(1, "8:1", "/", "ext4", "/dev/sda1"),
        at("data", "8:2", "vfat", "/dev/sda2"),
        at("cdrom", "11:0", "iso9660", "/dev/sr0"),
        at("home", "8:17", "ext4", "/dev/sdb1"),
        at("srv", "8:33", "xfs", "/dev/sdc1"),
        at("stick", "8:49", "vfat", "/dev/sdd1"),
    });
}

TEST(LinuxTool, TableShowsWhereEachVolumeIsAndWhereItsSerialCameFrom)
{
    FixtureTree tree;
    writeTwoDiskSystem(tree);
    const auto run = runOn(tree, {});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out,
        "DRIVE  KIND     SERIAL      HEX        FROM  FSTYPE   SOURCE     MOUNTPOINT\n"
        "C      fixed    -267531522  F00D-CAFE  udev  ext4     /dev/sda1  /\n"
        "D      fixed    1193046     0012-3456  udev  vfat     /dev/sda2  /data\n"
        "E      optical                               iso9660  /dev/sr0   /media/cdrom\n");
}

// The window's numbers and the tool's come from the same service: drive by
// drive, the tool's serial is what the service's SerialNumber gives, and C's
// and D's are what the window's lookup shows.
TEST(LinuxTool, SerialsAgreeWithTheWindowsDriveByDrive)
{
    FixtureTree tree;
    writeEverySource(tree);
    const auto run = runOn(tree, {"--json", "--all"});
    ASSERT_EQ(run.status, 0) << run.err;

    LinuxDriveService service(tree.roots());
    std::string expected;
    const auto drives = service.Drives();
    while (const auto drive = drives->next())
        expected += drive->DriveLetter() + " " + std::to_string(drive->SerialNumber()) + "\n";
    EXPECT_EQ(evaluateJson(run.out, "'\\n'.join(d['letter'] + ' ' + str(d['serial']) for d in j['drives'])"), expected);
    EXPECT_EQ(std::count(expected.begin(), expected.end(), '\n'), 6) << expected;

    const auto window = DriveSerialLookup(linuxDriveServiceFactory(tree.roots()))();
    EXPECT_EQ(runOn(tree, {"C"}).out, serialText(window.c) + "\n");
    EXPECT_EQ(runOn(tree, {"D"}).out, serialText(window.d) + "\n");
    EXPECT_EQ(window.d, 0x00123456);
}

TEST(LinuxTool, JsonNamesEveryDetailAndTheSerialsSource)
{
    FixtureTree tree;
    writeEverySource(tree);
    const auto run = runOn(tree, {"--json"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(evaluateJson(run.out,
                  "'\\n'.join(' '.join(str(d[k]) for k in ('letter', 'kind', 'serialFrom', 'fsType', 'source')) "
                  "for d in j['drives'])"),
        "C fixed udev ext4 /dev/sda1\n"
        "D fixed udev vfat /dev/sda2\n"
        "E fixed superblock ext4 /dev/sdb1\n"
        "F fixed filesystem id xfs /dev/sdc1\n"
        "G removable None vfat /dev/sdd1\n"
        "H optical None iso9660 /dev/sr0\n");
    EXPECT_EQ(evaluateJson(run.out, "j['drives'][5]['mountPoint'].endswith('/cdrom'), j['drives'][5]['serial']"),
        "True None\n");
    EXPECT_EQ(evaluateJson(run.out, "j['drives'][2]['serialHex']"), "89AB-CDEF\n");
}

// The table for scripts that split its lines at blanks (awk): every cell the
// program names itself is one word, the serial's source too.
TEST(LinuxTool, TableCellsOfTheProgramsOwnNamesAreOneWordEach)
{
    FixtureTree tree;
    writeEverySource(tree);
    const auto run = runOn(tree, {});
    ASSERT_EQ(run.status, 0) << run.err;
    std::istringstream lines(run.out);
    std::string line;
    std::vector<std::string> fromAndType;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::vector<std::string> cells{std::istream_iterator<std::string>(words), {}};
        if (cells.size() == 8)
            fromAndType.push_back(cells[0] + " " + cells[4] + " " + cells[5]);
    }
    EXPECT_EQ(fromAndType,
        (std::vector<std::string>{
            "DRIVE FROM FSTYPE", "C udev ext4", "D udev vfat", "E superblock ext4", "F filesystem-id xfs"}))
        << run.out;
}

// A share that no longer answers: its mount point cannot be reached at all.
// Without --all it is listed, and never asked.
TEST(LinuxTool, DeadShareIsNeverTouchedWithoutAll)
{
    FixtureTree tree;
    writeTwoDiskSystem(tree);
    tree.writeMountTable({
        mountLine(1, "8:1", "/", "ext4", "/dev/sda1"),
        mountLine(2, "0:80", (tree.base() / "gone/share").string(), "nfs", "server:/export"),
    });
    const auto listed = runOn(tree, {});
    EXPECT_EQ(listed.status, 0) << listed.err;
    EXPECT_NE(listed.out.find("\nD      network"), std::string::npos) << listed.out;
    EXPECT_EQ(runOn(tree, {"D"}).out, "\n");
    const auto otherLetter = runOn(tree, {"--all", "C"});
    EXPECT_EQ(otherLetter.status, 0) << "the share's failure is not the letter's";
    EXPECT_EQ(otherLetter.out, "-267531522\n");

    const auto all = runOn(tree, {"--all"});
    EXPECT_EQ(all.status, 3) << "asked, the share fails";
    EXPECT_EQ(all.err, "");
    EXPECT_NE(all.out.find("\nC      fixed    -267531522  "), std::string::npos) << all.out;
    EXPECT_NE(
        all.out.find("\nD      network  Error 2: No such file or directory: " + tree.base().string() + "/gone/share  "),
        std::string::npos)
        << all.out;
    EXPECT_EQ(runOn(tree, {"--all", "D"}).err,
        "Error 2: No such file or directory: " + tree.base().string() + "/gone/share\n");
}

TEST(LinuxTool, UnreadableMountTableGivesTheWindowsMessageWithTheFileAndStatus1)
{
    FixtureTree tree;
    const auto mountinfo = (tree.base() / "proc/self/mountinfo").string();
    for (const auto& arguments : {std::vector<std::string>{}, {"C"}, {"--json", "--all"}}) {
        const auto run = runOn(tree, arguments);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, "Error 2: No such file or directory: " + mountinfo + "\n");
    }
    std::filesystem::create_directories(mountinfo);
    EXPECT_EQ(runOn(tree, {}).err, "Error 22: Invalid argument: " + mountinfo + "\n");
}

// Mount points and sources are anyone's texts: a FUSE mount names its source
// freely. On the terminal they cannot move the cursor or break a line; in
// JSON they come back exactly.
TEST(LinuxTool, HostileMountTextsAreEscapedAndExactInJson)
{
    FixtureTree tree;
    tree.addDisk("sda", 8, 0);
    tree.addPartition("sda", "sda1", 8, 1);
    tree.addPartition("sda", "sda2", 8, 2);
    tree.addUdevRecord(8, 1, {"ID_FS_TYPE=ext4", "ID_FS_UUID=0badf00d-0000-4000-8000-000000000000"});
    tree.addUdevRecord(8, 2, {"ID_FS_TYPE=vfat", "ID_FS_UUID=0012-3456"});
    // mountinfo writes a newline in a path as \012 and a blank as \040;
    // libmount reads them back.
    tree.writeMountTable({
        mountLine(1, "8:1", "/", "ext4", "/dev/sda1"),
        mountLine(2, "8:2", "/media/a\\012C\\040\\040fixed\\040666\\033[2J", "vfat", "/dev/sda2"),
        mountLine(3, "0:90", "/run/user/1000/x", "fuse.evil", "\033]0;owned\007\xff"),
    });
    const auto fixedOnly = runOn(tree, {});
    ASSERT_EQ(fixedOnly.status, 0) << fixedOnly.err;
    for (const char control : {'\n', '\033', '\007'}) {
        const auto lines = fixedOnly.out.substr(0, fixedOnly.out.size() - 1);
        if (control == '\n')
            EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), 3) << fixedOnly.out;
        else
            EXPECT_EQ(fixedOnly.out.find(control), std::string::npos) << fixedOnly.out;
    }
    EXPECT_NE(fixedOnly.out.find("/media/a\\x0aC  fixed 666\\x1b[2J\n"), std::string::npos) << fixedOnly.out;
    EXPECT_NE(fixedOnly.out.find("\\x1b]0;owned\\x07\\xff"), std::string::npos) << fixedOnly.out;

    const auto json = runOn(tree, {"--json"});
    EXPECT_EQ(evaluateJson(json.out, "[d['mountPoint'] for d in j['drives']]"),
        "['/', '/media/a\\nC  fixed 666\\x1b[2J', '/run/user/1000/x']\n");
    EXPECT_EQ(evaluateJson(json.out, "j['drives'][2]['source']"), "\x1b]0;owned\x07\\xff\n");
}

} // namespace
} // namespace velquarin::tool
