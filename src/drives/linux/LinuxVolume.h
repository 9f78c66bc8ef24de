#pragma once

#include "drives/DriveInfoService.h"
#include "drives/linux/FilesystemId.h"
#include "drives/linux/SysfsBlockDevices.h"

#include <optional>
#include <string>
#include <sys/types.h>

namespace velquarin {

// One lettered volume: a filesystem of the mount table, where it is reached.
struct LinuxVolume {
    std::string letter;
    DriveKind kind = UnknownDrive;
    std::string mountPoint;
    std::string fsType;
    std::string source; // the mount source, as the table gives it
    dev_t device = 0; // the volume's: a btrfs subvolume's is its block device's
    MountIdentity mount{}; // the mount it is reached at
    std::optional<BlockDevice> blockDevice;
    // Whether the path to mountPoint crosses a FUSE or network mount.
    bool mountPointBehindFuseOrNetwork = false;
};

} // namespace velquarin
