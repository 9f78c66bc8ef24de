#include "FixtureTree.h"

#include "drives/DriveSerialLookup.h"
#include "drives/linux/LinuxDriveService.h"
#include "platform/SystemFailure.h"

#include <array>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <set>
#include <unistd.h>
#include <utility>
#include <vector>

namespace velquarin::test {
namespace {

void expectServiceError(const std::function<void()>& call, int number, const std::string& description)
{
    try {
        call();
        ADD_FAILURE() << "no failure, expected error " << number;
    } catch (const SystemFailure& error) {
        EXPECT_EQ(error.number(), number);
        EXPECT_EQ(error.numberText(), std::to_string(number));
        EXPECT_EQ(error.description(), description);
    }
}

TEST(LinuxDriveService, LookupGivesTheWindowsNumbersOfCAndD)
{
    FixtureTree tree;
    writeTwoDiskSystem(tree);
    const auto serials = DriveSerialLookup(linuxDriveServiceFactory(tree.roots()))();
    // The top bit of 0xf00dcafe is set, so as a signed 32-bit number it is 4027435774 - 4294967296
    // = -267531522.
    EXPECT_EQ(serialText(serials.c), std::to_string(static_cast<std::int32_t>(0xf00dcafeu)));
    EXPECT_EQ(serialText(serials.c), "-267531522");
    EXPECT_EQ(serials.d, 0x00123456);
}

TEST(LinuxDriveService, LookupLeavesNonFixedDrivesEmpty)
{
    FixtureTree tree;
    tree.addDisk("sr0", 11, 0, true);
    // C is a network root and D an optical drive. Neither is fixed, so the lookup gives no number
    // for either, and that is no error.
    tree.writeMountTable({
        mountLine(1, "0:60", "/", "nfs", "server:/root"),
        mountLine(2, "11:0", "/media/cdrom", "iso9660", "/dev/sr0"),
    });
    EXPECT_EQ(DriveSerialLookup(linuxDriveServiceFactory(tree.roots()))(), SerialPair{});
}

TEST(LinuxDriveService, UnreadableTableIsAServiceFailureEverywhere)
{
    FixtureTree tree;
    const auto roots = tree.roots();
    // No table has been written yet. Each call makes its own service, so each one meets the
    // missing file itself.
    expectServiceError([&] { LinuxDriveService(roots).Drives(); }, ENOENT, "No such file or directory");
    expectServiceError([&] { LinuxDriveService(roots).GetDrive("C"); }, ENOENT, "No such file or directory");
    expectServiceError(
        [&] { DriveSerialLookup(linuxDriveServiceFactory(roots))(); }, ENOENT, "No such file or directory");

    // A directory can be opened for reading, but it is no regular file and is refused with EINVAL,
    // as a FIFO would be.
    std::filesystem::create_directories(tree.base() / "proc/self/mountinfo");
    expectServiceError([&] { LinuxDriveService(roots).Drives(); }, EINVAL, "Invalid argument");
}

// Without sysfs (a container or chroot that does not mount it) nothing tells
// a block device's kind, and a serial number would come from elsewhere: the
// lookup fails and says why, rather than give other numbers.
TEST(LinuxDriveService, MissingSysfsIsAFailureThatSaysSo)
{
    FixtureTree tree;
    writeTwoDiskSystem(tree);
    // The mount table stays and still names block devices, so the failure can only come from the
    // missing sysfs.
    std::filesystem::remove_all(tree.base() / "sys");
    const auto sysfsMissing = "No such file or directory (no sysfs at " + (tree.base() / "sys").string() + ")";
    expectServiceError([&] { DriveSerialLookup(linuxDriveServiceFactory(tree.roots()))(); }, ENOENT, sysfsMissing);
    // An empty folder in its place, as in a chroot.
    std::filesystem::create_directories(tree.base() / "sys");
    // The folder exists now but holds nothing, and the message must stay the same: an empty sysfs
    // root counts as none.
    expectServiceError([&] { LinuxDriveService(tree.roots()).Drives(); }, ENOENT, sysfsMissing);

    // A container whose volumes have no block device needs no sysfs.
    tree.writeMountTable(
        {mountLine(1, "0:50", "/", "overlay", "overlay"), mountLine(2, "0:51", "/tmp", "tmpfs", "tmpfs")});
    // Device numbers with major 0 belong to no block device. The overlay root becomes C, and the
    // tmpfs gets no letter.
    EXPECT_EQ(lettersAndKinds(*linuxDriveServiceFactory(tree.roots())()),
        (std::vector<std::pair<std::string, int>>{{"C", FixedDrive}}));
}

TEST(LinuxDriveService, GetDriveTakesALetterAsWindowsDoes)
{
    FixtureTree tree;
    writeTwoDiskSystem(tree);
    LinuxDriveService service(tree.roots());
    // Accepted are a letter in either case, then optionally a colon, then optionally one slash of
    // either kind. The drive reports its letter in upper case however it was asked for.
    for (const char* named : {"D", "d", "D:", "d:\\", "D:/"}) {
        const auto drive = service.GetDrive(named);
        EXPECT_EQ(drive->DriveLetter(), "D") << named;
        EXPECT_EQ(drive->SerialNumber(), 0x00123456) << named;
    }
    // F and Z are well formed but not in the table, which ends at E; the others are no drive names
    // at all. Both sorts give the same error, ENODEV.
    for (const char* unknown : {"F", "Z", "", "DD", "D:x", "1", ":", "D:\\x"})
        expectServiceError([&] { service.GetDrive(unknown); }, ENODEV, "No such device");
}

TEST(LinuxDriveService, OneServiceObjectReadsTheTableOnce)
{
    FixtureTree tree;
    writeTwoDiskSystem(tree);
    LinuxDriveService first(tree.roots());
    const auto drives = first.Drives();

    // The new table has only C, so an E can come only from what the first service already holds.
    tree.writeMountTable({mountLine(1, "8:1", "/", "ext4", "/dev/sda1")});
    EXPECT_EQ(first.GetDrive("E")->DriveType(), OpticalDrive) << "the first reading still answers";
    LinuxDriveService second(tree.roots());
    EXPECT_EQ(lettersAndKinds(second), (std::vector<std::pair<std::string, int>>{{"C", FixedDrive}}));

    // The collection was taken before the file went. It must walk all three drives, C, D and E,
    // without reading the table again.
    std::filesystem::remove(tree.base() / "proc/self/mountinfo");
    int listed = 0;
    while (drives->next())
        ++listed;
    EXPECT_EQ(listed, 3);
}

TEST(LinuxDriveService, DrivesOutliveTheirServiceObject)
{
    FixtureTree tree;
    writeTwoDiskSystem(tree);
    std::unique_ptr<DriveCollection> drives;
    std::unique_ptr<Drive> d;
    {
        // The service is destroyed at the end of this block, and the serial of D is read only
        // afterwards. Drives and collections therefore have to own or share what they need, not
        // point into the service.
        LinuxDriveService service(tree.roots());
        drives = service.Drives();
        d = service.GetDrive("D");
    }
    EXPECT_EQ(d->SerialNumber(), 0x00123456);
    const auto c = drives->next();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->DriveLetter(), "C");
}

// The window looks the numbers up at every activation for as long as it
// runs: every file a lookup opens (the mount table, sysfs and udev files, a
// device's superblock, the mount points it statfs'es, the root) is closed
// again when it is done.
TEST(LinuxDriveService, EveryLookupClosesWhatItOpens)
{
    FixtureTree tree;
    tree.addDisk("sda", 8, 0);
    tree.addPartition("sda", "sda1", 8, 1);
    tree.addPartition("sda", "sda2", 8, 2);
    tree.makeVfatImage("sda1", "1234ABCD");
    tree.addUdevRecord(8, 2, {"ID_FS_TYPE=ext4", "ID_FS_UUID=f00dcafe-0000-4000-8000-000000000000"});
    const auto nas = tree.makeDirectory("nas");
    // The table below uses the IDs 2 and 3 for its other mounts, so the folder's real mount ID
    // must not be one of them.
    ASSERT_GT(mountIdOf(nas), 3);
    // No mount at "/": C is the filesystem that holds the root.
    tree.writeMountTable({
        mountLine(2, "8:1", "/data", "vfat", "/dev/sda1"),
        mountLine(3, "8:2", "/home", "ext4", "/dev/sda2"),
        mountLine(mountIdOf(nas), "0:60", nas.string(), "nfs4", "nas:/export"),
    });
    const auto everySerial = [&] {
        std::vector<std::pair<std::string, std::int32_t>> serials;
        LinuxDriveService service(tree.roots());
        const auto drives = service.Drives();
        while (const auto drive = drives->next())
            serials.emplace_back(drive->DriveLetter(), drive->SerialNumber());
        // The result is dropped; the call is here for the files it opens, so that the path through
        // the lookup is counted as well as the direct one.
        DriveSerialLookup(linuxDriveServiceFactory(tree.roots()))();
        return serials;
    };
    // The iterator holds a descriptor of its own on this folder while it counts. It is in both
    // counts and cancels out.
    const auto openFiles = [] { return std::distance(std::filesystem::directory_iterator("/proc/self/fd"), {}); };

    // Each drive takes another path: C the filesystem ID of the root, D the superblock of sda1, E
    // the udev record of sda2, F the filesystem ID of the network mount.
    const decltype(everySerial()) expected{{"C", filesystemIdOf(tree.roots().root)}, {"D", 0x1234ABCD},
        {"E", static_cast<std::int32_t>(0xf00dcafeu)}, {"F", filesystemIdOf(nas)}};
    ASSERT_EQ(everySerial(), expected) << "each of the sources is read";
    // Counted after one full round, so descriptors opened once and kept for the life of the
    // process are no leak; only growth per lookup is.
    const auto before = openFiles();
    for (int lookup = 0; lookup < 3; ++lookup)
        everySerial();
    EXPECT_EQ(openFiles(), before);
}

TEST(LinuxDriveService, HostileTableNeverCrashes)
{
    FixtureTree tree;
    tree.addDisk("sda", 8, 0);
    tree.addPartition("sda", "sda1", 8, 1);
    tree.addDisk("sdb", 8, 16);
    std::string text = mountLine(1, "8:1", "/", "ext4", "/dev/sda1") + "\n";
    // Lines with too few fields, with a device number that is no number and, next, without the " -
    // " separator. They must not spoil the good lines around them.
    text += "garbage\n\n \n1 2 3\n4 5 x:y / /bad rw - ext4 /dev/sda1 rw\n";
    text += "7 1 8:1 / /no-separator rw ext4 /dev/sda1 rw\n";
    text += std::string("8 1 0:99 / /bin\xff\xfe\x01ary rw - \x7f\x80 \x01 rw\n");
    // An array with its size, since a plain C string would end at the NUL byte and the rest of the
    // line would be lost.
    static const char withNul[] = "9 1 0:98 / /nul\0byte rw - zzfs x rw\n";
    text.append(withNul, sizeof withNul - 1);
    text += mountLine(10, "4294967295:4294967295", "/huge", "ext4", "/dev/sdz") + "\n";
    // One line of more than a mebibyte. Its disk is known, so it must still come out as D.
    text += mountLine(11, "8:16", "/very/" + std::string(1 << 20, 'l'), "ext4", "/dev/sdb") + "\n";
    // The 5000 tmpfs mounts take no letter, while the 5000 mounts of unknown types each ask for
    // one, far more than the alphabet has.
    for (int entry = 0; entry < 5000; ++entry) {
        text += mountLine(100 + entry, "0:" + std::to_string(1000 + entry), "/run/t" + std::to_string(entry), "tmpfs",
                    "tmpfs")
            + "\n";
        text += mountLine(6000 + entry, "0:" + std::to_string(9000 + entry), "/u/" + std::to_string(entry),
                    "unknownfs" + std::to_string(entry), "/dev/" + std::string(300, 'x'))
            + "\n";
    }
    text += std::string(4096, ' ') + "\n" + std::string(100000, '\\') + "\n";
    tree.writeMountTableText(text);

    LinuxDriveService service(tree.roots());
    const auto listing = lettersAndKinds(service);
    // The letters C to Z make 24 drives; volumes after Z get none and cause no error.
    ASSERT_EQ(listing.size(), 24u);
    EXPECT_EQ(listing[0], (std::pair<std::string, int>{"C", FixedDrive}));
    EXPECT_EQ(listing[1], (std::pair<std::string, int>{"D", FixedDrive})) << "the very long line is read";
    std::set<std::string> letters;
    for (const auto& [letter, kind] : listing) {
        letters.insert(letter);
        if (letter > "D") {
            EXPECT_EQ(kind, UnknownDrive) << letter;
        }
    }
    // A set drops repeats, so equal sizes mean that no letter was given twice.
    EXPECT_EQ(letters.size(), listing.size());
    // Its mount point is longer than any path: statfs refuses it.
    expectServiceError([&] { service.GetDrive("D")->SerialNumber(); }, ENAMETOOLONG, "File name too long");
}

// The real service on this machine: what holds on any Linux system.
TEST(LinuxDriveService, RealSystemListsLettersInOrderWithRootFirst)
{
    LinuxDriveService service;
    const auto listing = lettersAndKinds(service);
    ASSERT_FALSE(listing.empty());
    EXPECT_EQ(listing.front().first, "C");
    for (std::size_t index = 0; index < listing.size(); ++index) {
        ASSERT_EQ(listing[index].first.size(), 1u);
        EXPECT_GE(listing[index].first[0], 'C');
        EXPECT_LE(listing[index].first[0], 'Z');
        // Strictly smaller, so this rules out a repeated letter as well as a wrong order. Gaps
        // between letters are allowed.
        if (index > 0) {
            EXPECT_LT(listing[index - 1].first, listing[index].first);
        }
        EXPECT_GE(listing[index].second, 0);
        EXPECT_LE(listing[index].second, 5);
    }
}

TEST(LinuxDriveService, RealSystemSerialOfCIsStableAcrossLookups)
{
    const auto first = DriveSerialLookup(linuxDriveServiceFactory())();
    const auto second = DriveSerialLookup(linuxDriveServiceFactory())();
    EXPECT_EQ(first, second);
    LinuxDriveService service;
    const auto c = service.GetDrive("C");
    // The lookup leaves a drive that is not fixed empty, while the drive object may still give a
    // number, so the two can be compared only for a fixed volume.
    if (c->DriveType() != FixedDrive)
        GTEST_SKIP() << "\"/\" is no fixed volume here";
    EXPECT_EQ(first.c, c->SerialNumber());
}

// Returns the standard output of the command and sets status to what pclose gives, a wait status
// to be read with WIFEXITED and WEXITSTATUS. When popen fails, status is left alone, which is why
// the callers start it at -1.
std::string runShell(const std::string& command, int& status)
{
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return output;
    std::array<char, 256> buffer{};
    while (std::fgets(buffer.data(), buffer.size(), pipe))
        output += buffer.data();
    status = pclose(pipe);
    return output;
}

bool canUnshareMounts()
{
    // Tries the very kind of unshare the tests need, as root in a container may be denied it.
    // Status 0 means that both the unshare and the "true" inside it worked.
    int status = -1;
    runShell("unshare -m --propagation private true 2>/dev/null", status);
    return geteuid() == 0 && status == 0;
}

// The real program's failure path: a mount table it may not read.
TEST(LinuxDriveService, RealSystemUnreadableTableReachesTheCaller)
{
    if (!canUnshareMounts())
        GTEST_SKIP() << "needs root and mount namespaces";
    FixtureTree tree;
    const auto locked = tree.base() / "locked";
    std::ofstream(locked).put('\n');
    // Root reads a file whatever its permission bits say, so they take effect only because the
    // command below changes to user 65534 before it starts the probe.
    std::filesystem::permissions(locked, std::filesystem::perms::none);
    std::filesystem::permissions(tree.base(), std::filesystem::perms::owner_all | std::filesystem::perms::others_exec);
    int status = -1;
    // The single quotes keep $$ from the outer shell, so it is the process number of the inner
    // one. exec keeps that number through setpriv to the probe, so the file bound over
    // /proc/$$/mountinfo is what the probe finds as its own mount table. Private propagation keeps
    // the bind mount inside this namespace.
    const auto output = runShell("unshare -m --propagation private sh -c 'mount --bind " + locked.string()
            + " /proc/$$/mountinfo && exec setpriv --reuid=65534 --regid=65534 --clear-groups " VELQUARIN_LOOKUP_PROBE
              "'",
        status);
    EXPECT_EQ(output, "Error 13: Permission denied\n");
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
}

// With /proc hidden altogether. AddressSanitizer cannot unwind without
// /proc/self/maps, so this runs in builds without it.
TEST(LinuxDriveService, RealSystemWithoutProcReachesTheCaller)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer needs /proc";
#endif
    if (!canUnshareMounts())
        GTEST_SKIP() << "needs root and mount namespaces";
    int status = -1;
    // An empty tmpfs covers /proc, so the mount table does not exist for the probe, which gives
    // ENOENT instead of the EACCES above.
    const auto output = runShell(
        "unshare -m --propagation private sh -c 'mount -t tmpfs none /proc && exec " VELQUARIN_LOOKUP_PROBE "'",
        status);
    EXPECT_EQ(output, "Error 2: No such file or directory\n");
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
}

} // namespace
} // namespace velquarin::test
