/*
 * Builds a miniature Linux system out of ordinary files under a temporary folder, so that drive
 * code can be pointed at it instead of the real one. Devices become sysfs folders with symbolic
 * links to them, while mounts and udev records become text files in the kernel's and udev's
 * formats. The pieces are independent: parent folders are made on demand, so devices, records and
 * mount lines can be added in any order. The last functions read values from a service or from the
 * real kernel for tests to compare with.
 */
#include "FixtureTree.h"

#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <stdexcept>
#include <sys/stat.h>
#include <sys/vfs.h>

namespace velquarin::test {
namespace fs = std::filesystem;
namespace {

// Replaces a file that already exists, so writing the mount table again drops the earlier one.
void writeFile(const fs::path& file, const std::string& text)
{
    fs::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    out << text;
    if (!out)
        throw std::runtime_error("cannot write " + file.string());
}

std::string deviceNumber(unsigned major, unsigned minor)
{
    return std::to_string(major) + ":" + std::to_string(minor);
}

// Throws if the link already exists, so a device name or number can be added only once per tree.
void link(const fs::path& target, const fs::path& link)
{
    fs::create_directories(link.parent_path());
    fs::create_symlink(target, link);
}

// The command goes through the shell with its output discarded, so on failure the exception's
// command text is all there is to go by.
void run(const std::string& command)
{
    if (std::system((command + " >/dev/null 2>&1").c_str()) != 0)
        throw std::runtime_error("failed: " + command);
}

} // namespace

FixtureTree::FixtureTree()
{
    // mkdtemp overwrites the six X characters in place, so it needs a writable buffer, and the
    // string then holds the real path.
    std::string pattern = (fs::temp_directory_path() / "velquarin-drives-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot create a fixture folder");
    base_ = pattern;
    // The roots exist even when a test adds nothing, so an empty system differs from a missing
    // one.
    for (const char* root : {"proc/self", "sys/dev/block", "sys/class/block", "dev", "udev/data", "root"})
        fs::create_directories(base_ / root);
}

FixtureTree::~FixtureTree()
{
    // The error code overload reports a failed removal without throwing, which would end the
    // program from a destructor.
    std::error_code ignored;
    fs::remove_all(base_, ignored);
}

LinuxSystemRoots FixtureTree::roots() const
{
    return {base_ / "proc", base_ / "sys", base_ / "dev", base_ / "udev", base_ / "root"};
}

// Ends each line with a newline; an empty list writes an empty table.
void FixtureTree::writeMountTable(const std::vector<std::string>& lines) const
{
    std::string text;
    for (const auto& line : lines)
        text += line + "\n";
    writeMountTableText(text);
}

// Takes the text as it is, so a test can also write a malformed table or one without a final
// newline.
void FixtureTree::writeMountTableText(const std::string& text) const
{
    writeFile(base_ / "proc/self/mountinfo", text);
}

void FixtureTree::addBlockDevice(
    const fs::path& directory, const std::string& name, unsigned major, unsigned minor) const
{
    // For sda1 with numbers 8 and 1 the file holds "8:1", and the links are sys/dev/block/8:1 and
    // sys/class/block/sda1, both leading to the same folder.
    writeFile(directory / "dev", deviceNumber(major, minor) + "\n");
    writeFile(directory / "uevent",
        std::string("MAJOR=") + std::to_string(major) + "\nMINOR=" + std::to_string(minor) + "\nDEVNAME=" + name
            + "\n");
    link(directory, base_ / "sys/dev/block" / deviceNumber(major, minor));
    link(directory, base_ / "sys/class/block" / name);
}

void FixtureTree::addDisk(const std::string& name, unsigned major, unsigned minor, bool removable) const
{
    const auto directory = base_ / "sys/devices/block" / name;
    addBlockDevice(directory, name, major, minor);
    writeFile(directory / "removable", removable ? "1\n" : "0\n");
}

void FixtureTree::addPartition(const std::string& disk, const std::string& name, unsigned major, unsigned minor) const
{
    // The partition's folder lies inside its disk's, as in sysfs, so the disk and its "removable"
    // file are found one level up.
    const auto directory = base_ / "sys/devices/block" / disk / name;
    addBlockDevice(directory, name, major, minor);
    // The file holds 1 for each partition, sda2 included; it marks a partition and does not give
    // its number.
    writeFile(directory / "partition", "1\n");
}

void FixtureTree::addMapper(
    const std::string& kernelName, const std::string& mapperName, unsigned major, unsigned minor) const
{
    // A mapped device is a disk that is not removable, with its mapper name added in dm/name.
    addDisk(kernelName, major, minor);
    writeFile(base_ / "sys/devices/block" / kernelName / "dm/name", mapperName + "\n");
}

void FixtureTree::addUdevRecord(unsigned major, unsigned minor, const std::vector<std::string>& properties) const
{
    // The properties stand between lines of other kinds, so a reader has to pick out those that
    // start with "E:". The record of device 8:1 is the file "b8:1".
    std::string text = "I:123456\n";
    for (const auto& property : properties) {
        text += "E:";
        text += property;
        text += "\n";
    }
    text += "G:systemd\n";
    writeFile(base_ / "udev/data" / (std::string("b") + deviceNumber(major, minor)), text);
}

fs::path FixtureTree::makeDirectory(const std::string& relative) const
{
    const auto directory = base_ / "mnt" / relative;
    fs::create_directories(directory);
    return directory;
}

void FixtureTree::makeVfatImage(const std::string& deviceName, const std::string& volumeId) const
{
    const auto image = base_ / "dev" / deviceName;
    // -C creates the image file, so it must not exist yet. The size is in blocks of 1024 bytes,
    // which makes 1 MiB, and the volume ID is eight hex digits without a dash.
    run(std::string(VELQUARIN_MKFS_VFAT) + " -C -i " + volumeId + " '" + image.string() + "' 1024");
}

void FixtureTree::makeExt4Image(const std::string& deviceName, const std::string& uuid) const
{
    const auto image = base_ / "dev" / deviceName;
    // -F lets mkfs work on a regular file instead of a block device.
    run(std::string(VELQUARIN_MKFS_EXT4) + " -q -F -U " + uuid + " '" + image.string() + "' 1M");
}

void writeTwoDiskSystem(const FixtureTree& tree)
{
    // The whole disk sda is not in the mount table, only its partitions are. The disc in sr0 is
    // mounted but has no udev record.
    tree.addDisk("sda", 8, 0);
    tree.addPartition("sda", "sda1", 8, 1);
    tree.addPartition("sda", "sda2", 8, 2);
    tree.addDisk("sr0", 11, 0, true);
    tree.addUdevRecord(8, 1, {"ID_FS_TYPE=ext4", "ID_FS_UUID=f00dcafe-0000-4000-8000-000000000000"});
    tree.addUdevRecord(8, 2, {"ID_FS_TYPE=vfat", "ID_FS_UUID=0012-3456"});
    tree.writeMountTable({
        mountLine(1, "8:1", "/", "ext4", "/dev/sda1"),
        mountLine(2, "8:2", "/data", "vfat", "/dev/sda2"),
        mountLine(3, "11:0", "/media/cdrom", "iso9660", "/dev/sr0"),
    });
}

std::string mountLine(int id, const std::string& device, const std::string& target, const std::string& fsType,
    const std::string& source, int parent)
{
    // The second call above gives "2 1 8:2 / /data rw,relatime - vfat /dev/sda2 rw". The target
    // goes in unescaped, so a space in it must be passed as \040, the way the kernel writes it.
    return std::to_string(id) + " " + std::to_string(parent) + " " + device + " / " + target + " rw,relatime - "
        + fsType + " " + source + " rw";
}

std::vector<std::pair<std::string, int>> lettersAndKinds(DriveInfoService& service)
{
    std::vector<std::pair<std::string, int>> listed;
    const auto drives = service.Drives();
    // A null drive ends the list. Each drive is released before the next one is requested.
    while (const auto drive = drives->next())
        listed.emplace_back(drive->DriveLetter(), drive->DriveType());
    return listed;
}

int mountIdOf(const fs::path& path)
{
    struct statx about{};
    // A kernel that does not know the mount ID can still succeed, so the mask has to confirm that
    // the field was filled.
    if (statx(AT_FDCWD, path.c_str(), 0, STATX_MNT_ID, &about) != 0 || (about.stx_mask & STATX_MNT_ID) == 0)
        throw std::runtime_error("no mount ID for " + path.string());
    return static_cast<int>(about.stx_mnt_id);
}

std::int32_t filesystemIdOf(const fs::path& path)
{
    struct statfs info{};
    if (statfs(path.c_str(), &info) != 0)
        throw std::runtime_error("statfs failed for " + path.string());
    // XOR is done on unsigned halves and the result is then read as signed: 0x80000000 and
    // 0x00000001 give 0x80000001, which is -2147483647.
    const auto halves
        = static_cast<std::uint32_t>(info.f_fsid.__val[0]) ^ static_cast<std::uint32_t>(info.f_fsid.__val[1]);
    return static_cast<std::int32_t>(halves);
}

} // namespace velquarin::test
