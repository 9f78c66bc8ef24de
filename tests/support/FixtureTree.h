#pragma once

#include "drives/linux/LinuxDriveService.h"

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace velquarin::test {

// A throw-away system tree (proc, sys, dev, udev) under a fresh temporary
// folder, removed again when the fixture goes.
class FixtureTree {
public:
    FixtureTree();
    ~FixtureTree();
    FixtureTree(const FixtureTree&) = delete;
    FixtureTree& operator=(const FixtureTree&) = delete;

    LinuxSystemRoots roots() const;
    const std::filesystem::path& base() const { return base_; }

    // <proc>/self/mountinfo, one line per entry.
    void writeMountTable(const std::vector<std::string>& lines) const;
    void writeMountTableText(const std::string& text) const;

    // Block devices in sysfs, linked from <sys>/dev/block and <sys>/class/block.
    void addDisk(const std::string& name, unsigned major, unsigned minor, bool removable = false) const;
    void addPartition(const std::string& disk, const std::string& name, unsigned major, unsigned minor) const;
    void addMapper(const std::string& kernelName, const std::string& mapperName, unsigned major, unsigned minor) const;

    // udev's database record for a block device: "KEY=VALUE" properties.
    void addUdevRecord(unsigned major, unsigned minor, const std::vector<std::string>& properties) const;

    // A real folder inside the fixture, for mount points that are statfs'ed.
    std::filesystem::path makeDirectory(const std::string& relative) const;

    // Filesystem images in <dev>, as libblkid would find the device nodes.
    void makeVfatImage(const std::string& deviceName, const std::string& volumeId) const;
    void makeExt4Image(const std::string& deviceName, const std::string& uuid) const;

private:
    void addBlockDevice(
        const std::filesystem::path& directory, const std::string& name, unsigned major, unsigned minor) const;

    std::filesystem::path base_;
};

// A small system: C is ext4 and D vfat, both with a udev identifier
// (F00D-CAFE and 0012-3456), E an optical disc.
void writeTwoDiskSystem(const FixtureTree& tree);

// A mountinfo line: "ID PARENT MAJ:MIN / TARGET rw,relatime - TYPE SOURCE rw",
// by default mounted in the mount with ID 1.
std::string mountLine(int id, const std::string& device, const std::string& target, const std::string& fsType,
    const std::string& source, int parent = 1);

// The letter and kind of every drive the service lists, in its order.
std::vector<std::pair<std::string, int>> lettersAndKinds(DriveInfoService& service);

// The mount ID of the real mount that holds path: a table line that stands for
// a volume at a fixture folder names it, since the kernel's filesystem id is
// read only from the mount the table names.
int mountIdOf(const std::filesystem::path& path);

// The kernel's filesystem id of a path, halves XORed, as the serial of last resort.
std::int32_t filesystemIdOf(const std::filesystem::path& path);

} // namespace velquarin::test
