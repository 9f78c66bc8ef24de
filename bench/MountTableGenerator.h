#pragma once

#include "FixtureTree.h"

#include <cstddef>
#include <filesystem>
#include <string>

namespace velquarin::bench {

// A mountinfo table of the given number of entries, shaped like a busy
// machine's: "/" on ext4 first, then in turn tmpfs and cgroup mounts, bind
// mounts of "/", snap packages on loop devices, NFS shares, mount points with
// escaped spaces and FUSE mounts.
std::string generatedMountTable(std::size_t entries);

// The disk under "/" in generated tables (vda, 254:0, ext4 with an
// identifier in udev's database), in a fixture tree's sysfs and udev folders.
void addRootDisk(const test::FixtureTree& tree);

// <proc>/self/mountinfo of a fixture tree as a link to file, read where it is.
void linkMountTable(const test::FixtureTree& tree, const std::filesystem::path& file);

} // namespace velquarin::bench
