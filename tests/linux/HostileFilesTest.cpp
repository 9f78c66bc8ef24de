#include "FixtureTree.h"

#include "drives/linux/LinuxDriveService.h"
#include "platform/SystemFailure.h"

#include <csignal>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace velquarin::test {
namespace {

namespace fs = std::filesystem;

// What the service answers, run in a child process so that a reader that
// blocks or grows without end shows as "timed out" instead of stopping the
// tests: "C2 D2 E1" for the listing, then the serial of D or "Error N".
std::string answerWithin(int seconds, const std::function<std::string()>& ask)
{
    int channel[2];
    if (pipe(channel) != 0)
        return "no pipe";
    const pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        std::string answer;
        try {
            answer = ask();
        } catch (const SystemFailure& error) {
            answer = "Error " + error.numberText();
        }
        const auto written = write(channel[1], answer.data(), answer.size());
        _exit(written == static_cast<ssize_t>(answer.size()) ? 0 : 1);
    }
    close(channel[1]);
    std::string answer;
    pollfd readable{channel[0], POLLIN, 0};
    bool finished = false;
    while (poll(&readable, 1, seconds * 1000) == 1) {
        char buffer[256];
        const auto got = read(channel[0], buffer, sizeof buffer);
        if (got <= 0) {
            finished = true;
            break;
        }
        answer.append(buffer, static_cast<std::size_t>(got));
    }
    close(channel[0]);
    if (!finished)
        kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    return finished ? answer : "timed out";
}

std::string listingAndSerialOfD(const LinuxSystemRoots& roots)
{
    // One service answers both questions, so the list and the serial rest on the same reading of
    // the mount table.
    LinuxDriveService service(roots);
    std::string answer;
    for (const auto& [letter, kind] : lettersAndKinds(service))
        answer += letter + std::to_string(kind) + " ";
    return answer + std::to_string(service.GetDrive("D")->SerialNumber());
}

// "/" on sda1 and D on sdb1, whose mount point is a real folder; udev knows
// sda1 and sdb1, and sdb1's device node holds a FAT image.
class HostileFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        tree.addDisk("sda", 8, 0);
        tree.addPartition("sda", "sda1", 8, 1);
        tree.addDisk("sdb", 8, 16);
        tree.addPartition("sdb", "sdb1", 8, 17);
        tree.addUdevRecord(8, 1, {"ID_FS_TYPE=ext4", "ID_FS_UUID=0badf00d-0000-4000-8000-000000000000"});
        tree.addUdevRecord(8, 17, {"ID_FS_TYPE=vfat", "ID_FS_UUID=0000-0042"});
        tree.makeVfatImage("sdb1", "1234ABCD");
        mountPoint = tree.makeDirectory("data");
        // The device number 8:17 ties the partition, the udev record and this table together. The
        // second entry carries the folder's real mount ID, without which its filesystem ID would
        // be refused.
        tree.writeMountTable({
            mountLine(1, "8:1", "/", "ext4", "/dev/sda1"),
            mountLine(mountIdOf(mountPoint), "8:17", mountPoint.string(), "vfat", "/dev/sdb1"),
        });
    }

    // Puts a FIFO nobody writes to, or a link to /dev/zero, where a file was.
    void replaceWithFifo(const fs::path& file) const
    {
        // mkfifo fails on a name that exists, as does create_symlink below, so the old file goes
        // first.
        fs::remove(file);
        ASSERT_EQ(mkfifo(file.c_str(), 0600), 0) << file;
    }
    void replaceWithZeros(const fs::path& file) const
    {
        fs::remove(file);
        fs::create_symlink("/dev/zero", file);
    }

    std::string answer() const
    {
        const auto roots = tree.roots();
        return answerWithin(20, [&] { return listingAndSerialOfD(roots); });
    }

    // Declared before the paths, which are built from its base while the fixture is constructed.
    FixtureTree tree;
    fs::path mountPoint;
    const fs::path sdb = tree.base() / "sys/devices/block/sdb";
    const fs::path sdb1Record = tree.base() / "udev/data/b8:17";
};

TEST_F(HostileFiles, TheFixtureAnswersFromUdev)
{
    EXPECT_EQ(answer(), "C2 D2 66");
}

TEST_F(HostileFiles, MountTableThatIsNoRegularFileIsRefused)
{
    // Without the table no volume is known, so the whole listing fails; 22 is EINVAL.
    const auto mountinfo = tree.base() / "proc/self/mountinfo";
    replaceWithFifo(mountinfo);
    EXPECT_EQ(answer(), "Error 22");
    replaceWithZeros(mountinfo);
    EXPECT_EQ(answer(), "Error 22");
}

TEST_F(HostileFiles, SysfsAttributesThatAreNoRegularFilesAreUnreadable)
{
    for (const auto& attribute : {sdb / "removable", sdb / "sdb1/uevent"}) {
        // The copy lets each attribute be spoiled alone. Renaming it back also frees the name
        // "saved", as copy_file throws when its target exists.
        fs::copy_file(attribute, tree.base() / "saved");
        replaceWithFifo(attribute);
        EXPECT_EQ(answer(), "C2 D2 66") << attribute << " as a FIFO";
        replaceWithZeros(attribute);
        EXPECT_EQ(answer(), "C2 D2 66") << attribute << " as /dev/zero";
        fs::remove(attribute);
        fs::rename(tree.base() / "saved", attribute);
    }
}

TEST_F(HostileFiles, UdevRecordThatIsNoRegularFileIsNoRecord)
{
    // Without the record, the superblock of the FAT image answers.
    replaceWithFifo(sdb1Record);
    EXPECT_EQ(answer(), "C2 D2 305441741");
    replaceWithZeros(sdb1Record);
    EXPECT_EQ(answer(), "C2 D2 305441741");
}

TEST_F(HostileFiles, OversizedUdevRecordIsNoRecord)
{
    // The UUID stands behind 256 KiB of filler. A reader that merely cut the record short would
    // keep the type vfat without an identifier and answer 0; the superblock's number shows that
    // the whole record is dropped.
    std::ofstream(sdb1Record) << "E:ID_FS_TYPE=vfat\n" << std::string(256 * 1024, '#') << "\nE:ID_FS_UUID=0000-0042\n";
    EXPECT_EQ(answer(), "C2 D2 305441741");
}

TEST_F(HostileFiles, DeviceNodeThatIsNoDeviceIsNotProbed)
{
    // With the record in place udev would answer and the node would never matter.
    fs::remove(sdb1Record);
    const auto node = tree.base() / "dev/sdb1";
    const auto fallback = std::to_string(filesystemIdOf(mountPoint));
    replaceWithFifo(node);
    EXPECT_EQ(answer(), "C2 D2 " + fallback);
    replaceWithZeros(node);
    EXPECT_EQ(answer(), "C2 D2 " + fallback);
}

TEST_F(HostileFiles, SourceLookupFilesThatAreNoRegularFilesNameNoDevice)
{
    tree.addMapper("dm-0", "vg-data", 253, 0);
    tree.writeMountTable({
        mountLine(1, "8:1", "/", "ext4", "/dev/sda1"),
        mountLine(mountIdOf(mountPoint), "8:17", mountPoint.string(), "vfat", "/dev/sdb1"),
        mountLine(3, "0:40", "/srv", "btrfs", "/dev/mapper/vg-data"),
        mountLine(4, "0:41", "/var", "btrfs", "/dev/sdb1"),
    });
    EXPECT_EQ(answer(), "C2 D2 E2 66") << "both sources name their device";
    // The mapper name no longer leads to dm-0, nor the name sdb1 to 8:17. So /srv falls to kind 0,
    // and /var, until now recognised as a second mount of D, gets the letter F.
    replaceWithFifo(tree.base() / "sys/devices/block/dm-0/dm/name");
    replaceWithFifo(sdb / "sdb1/dev");
    EXPECT_EQ(answer(), "C2 D2 E0 F0 66");
}

} // namespace
} // namespace velquarin::test
