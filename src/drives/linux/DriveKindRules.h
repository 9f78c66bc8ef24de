#pragma once

#include "drives/DriveInfoService.h"
#include "drives/linux/SysfsBlockDevices.h"

#include <optional>
#include <string>
#include <string_view>

namespace velquarin {

// No volume of their own (proc, tmpfs, the document portal...), by a list of
// the program's own, the same on every system.
bool isSystemFilesystem(std::string_view fsType);

// Filesystems reached over the network.
bool isNetworkFilesystem(std::string_view fsType);

// The type that decides a volume's kind: "fuse.SERVER" for a FUSE filesystem
// without a subtype whose source is "SERVER#WHAT" ("curlftpfs#ftp://host/").
std::string typeForKind(std::string_view fsType, std::string_view source);

// FUSE filesystems: served by a process, which may never answer.
bool isFuseFilesystem(std::string_view fsType);

// Filesystems that show an anonymous device number (btrfs subvolumes) but
// whose source the kernel sets to their block device; any other source is
// whatever text the one who mounted chose.
bool namesItsDeviceAsSource(std::string_view fsType);

// The kind of a volume: "/" is the system's own disk, fixed unless it is a
// network share or a RAM disk; elsewhere by the block device where sysfs knows
// one (loop images removable, or optical for ISO 9660 and UDF), else unknown.
DriveKind driveKindOf(const std::string& fsType, bool atRoot, const std::optional<BlockDevice>& device);

} // namespace velquarin
