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

// The kernel's id of the filesystem of the mount at mountPoint (statfs
// f_fsid), its two 32-bit halves XORed into one, or nothing where that gives 0
// (an id of 0, as FUSE filesystems and some virtual ones have, or two equal
// halves): that is no number. It is read only from that mount:
// the mount point is opened without following a link in its place and asked
// for its mount ID (its device, where the kernel gives no mount IDs), and
// where another mount answers (the volume was unmounted, or covered, since
// the table was read) fails with ENODEV rather than give that mount's
// number. Throws SystemFailure naming the mount point.
std::optional<std::uint32_t> filesystemIdOf(const std::filesystem::path& mountPoint, MountIdentity mount);

} // namespace velquarin
