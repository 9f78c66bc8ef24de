#pragma once

#include "drives/DriveInfoService.h"
#include "drives/linux/SysfsBlockDevices.h"

#include <optional>
#include <string>

namespace velquarin {

// Filesystems that are no volume of their own (proc, sysfs, tmpfs, cgroup...).
bool isPseudoFilesystem(const char* fsType);

// Filesystems reached over the network.
bool isNetworkFilesystem(const char* fsType);

// The kind of a volume, from its filesystem type, whether it is mounted at "/",
// and its block device when sysfs knows one:
// network filesystems are network drives; "/" on tmpfs or ramfs is a RAM disk
// and on any other pseudo filesystem (overlay in a container) fixed; sr devices
// are optical, and so are ISO 9660 and UDF images on loop devices, while any
// other loop image is removable; zram and ram devices are RAM disks; a device
// whose disk is marked removable is removable; any other block device is fixed;
// everything else is unknown.
DriveKind driveKindOf(const std::string& fsType, bool atRoot, const std::optional<BlockDevice>& device);

} // namespace velquarin
