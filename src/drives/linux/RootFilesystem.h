#pragma once

#include "drives/linux/FilesystemId.h"

#include <filesystem>
#include <optional>
#include <string>

namespace velquarin {

// The filesystem that holds a root directory, asked of the directory itself:
// for a process whose root is no mount point of its table (a chroot into a
// plain folder), whose table then lists no mount at "/".
struct RootFilesystem {
    MountIdentity mount; // the mount the directory is on
    // The type as statfs tells it, for the types that decide a drive's kind
    // or whether the filesystem may be asked (RAM disks, network and FUSE
    // filesystems); "" for any other.
    std::string fsType;
};

// Throws SystemFailure naming the directory when it cannot be asked.
RootFilesystem rootFilesystemAt(const std::filesystem::path& root);

// A mount's type and source, as a mount table gives them.
struct MountDescription {
    std::string fsType;
    std::string source;
};

// The mount as a process outside the chroot lists it, since the chroot's own
// table leaves it out: the ancestors' tables, nearest first, then PID 1's.
// Mount IDs are the system's, so a line with its ID and device is that mount.
std::optional<MountDescription> mountSeenFromOutside(const std::filesystem::path& proc, MountIdentity mount);

} // namespace velquarin
