#pragma once

#include "drives/linux/LinuxDriveService.h"

#include <cstddef>
#include <filesystem>
#include <string>

namespace velquarin::bench {

// A mountinfo table of the given number of entries, shaped like a busy
// machine's: "/" on ext4 first, then in turn tmpfs and cgroup mounts, bind
// mounts of "/", snap packages on loop devices, NFS shares, mount points with
// escaped spaces and FUSE mounts.
std::string generatedMountTable(std::size_t entries);

// A small system tree under a temporary folder: <proc>/self/mountinfo (a copy
// of or a link to a table), and sysfs and udev entries for the disk under "/".
class BenchSystem {
public:
    BenchSystem();
    ~BenchSystem();
    BenchSystem(const BenchSystem&) = delete;
    BenchSystem& operator=(const BenchSystem&) = delete;

    void useTable(const std::string& text) const;
    void useTableFile(const std::filesystem::path& file) const;
    LinuxSystemRoots roots() const;

private:
    std::filesystem::path base_;
};

} // namespace velquarin::bench
