#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <sys/types.h>

namespace velquarin {

// A mount as the mount table names it: its mount ID, and the device number
// the kernel gives its filesystem there.
struct MountIdentity {
    std::uint32_t id;
    dev_t device;
};

// statfs's f_fsid of the mount at mountPoint, its halves XORed into one;
// nothing where that is 0. Throws SystemFailure naming the mount point, ENODEV
// where another mount answers there (the volume has left since the table was
// read), rather than give that mount's number.
std::optional<std::uint32_t> filesystemIdOf(const std::filesystem::path& mountPoint, MountIdentity mount);

} // namespace velquarin
