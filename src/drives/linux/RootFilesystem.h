#pragma once

#include "drives/linux/FilesystemId.h"

#include <filesystem>
#include <optional>
#include <string>

namespace velquarin {

// The filesystem that holds a root directory, asked of the directory itself:
// in a chroot into a plain folder the table lists no mount at "/".
struct RootFilesystem {
    MountIdentity mount;
    // statfs's type where it decides the kind or whether the filesystem may be
    // asked (RAM disks, network and FUSE filesystems), else "".
    std::string fsType;
};

// Throws SystemFailure naming the directory when it cannot be asked.
RootFilesystem rootFilesystemAt(const std::filesystem::path& root);

// A mount's type and source, as a mount table gives them.
struct MountDescription {
    std::string fsType;
    std::string source;
};

// The mount as the nearest ancestor outside the chroot, or PID 1, lists it:
// mount IDs are the system's, so a line with its ID and device is that mount.
std::optional<MountDescription> mountSeenFromOutside(const std::filesystem::path& proc, MountIdentity mount);

} // namespace velquarin
