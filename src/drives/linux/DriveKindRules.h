#pragma once

#include "drives/DriveInfoService.h"
#include "drives/linux/SysfsBlockDevices.h"

#include <optional>
#include <string>
#include <string_view>

namespace velquarin {

// Filesystems that are no volume of their own (proc, sysfs, tmpfs, cgroup,
// the desktop's document portal...): the program's own list, the same on
// every system.
bool isPseudoFilesystem(std::string_view fsType);

// Filesystems reached over the network.
bool isNetworkFilesystem(std::string_view fsType);

// The type that decides a volume's kind: its own, but "fuse.SERVER" for a FUSE
// filesystem mounted without a subtype whose source follows FUSE's
// "SERVER#WHAT" convention, as curlftpfs's and MooseFS's do
// ("curlftpfs#ftp://host/").
std::string typeForKind(std::string_view fsType, std::string_view source);

// FUSE filesystems: served by a process, which may never answer.
bool isFuseFilesystem(std::string_view fsType);

// Filesystems that sit on a block device but show an anonymous device number
// (btrfs subvolumes), and whose mount source the kernel sets to that device.
// Any other source is whatever text the one who mounted chose.
bool namesItsDeviceAsSource(std::string_view fsType);

// The kind of a volume, from its filesystem type, whether it is mounted at "/",
// and its block device when sysfs knows one:
// network filesystems are network drives; "/" is the system's own disk: a RAM
// disk on tmpfs, ramfs or a zram or ram device, and fixed on anything else.
// Elsewhere sr devices are optical, and so are ISO 9660 and UDF images on loop
// devices, while any other loop image is removable; zram and ram devices are
// RAM disks; a device whose disk is marked removable is removable; any other
// block device is fixed; everything else is unknown. A partition is judged by
// its whole disk's name and flag: a loop device's partitions are loop images.
DriveKind driveKindOf(const std::string& fsType, bool atRoot, const std::optional<BlockDevice>& device);

} // namespace velquarin
