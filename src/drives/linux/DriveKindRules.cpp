#include "drives/linux/DriveKindRules.h"

#include "drives/linux/NameLists.h"

#include <algorithm>
#include <libmount/libmount.h>
#include <string_view>

namespace velquarin {
namespace {

// "sr0", "loop12": the prefix and then decimal digits only.
bool isNumbered(std::string_view kernelName, std::string_view prefix)
{
    if (!kernelName.starts_with(prefix) || kernelName.size() == prefix.size())
        return false;
    kernelName.remove_prefix(prefix.size());
    return std::all_of(kernelName.begin(), kernelName.end(), [](char c) { return c >= '0' && c <= '9'; });
}

DriveKind blockDeviceKind(const std::string& fsType, const BlockDevice& device)
{
    const std::string_view name = device.kernelName;
    if (isNumbered(name, "sr"))
        return OpticalDrive;
    if (isNumbered(name, "loop"))
        return isOneOf(fsType, {"iso9660", "udf"}) ? OpticalDrive : RemovableDrive;
    if (isNumbered(name, "zram") || isNumbered(name, "ram"))
        return RamDisk;
    return device.removable ? RemovableDrive : FixedDrive;
}

} // namespace

bool isPseudoFilesystem(const char* fsType)
{
    return mnt_fstype_is_pseudofs(fsType) != 0;
}

bool isNetworkFilesystem(const char* fsType)
{
    return mnt_fstype_is_netfs(fsType) != 0
        || isOneOf(fsType, {"ceph", "fuse.ceph", "fuse.ceph-fuse", "glusterfs", "fuse.glusterfs"});
}

bool isFuseFilesystem(std::string_view fsType)
{
    return fsType == "fuse" || fsType == "fuseblk" || fsType.starts_with("fuse.");
}

bool namesItsDeviceAsSource(std::string_view fsType)
{
    return isOneOf(fsType, {"btrfs", "bcachefs"});
}

DriveKind driveKindOf(const std::string& fsType, bool atRoot, const std::optional<BlockDevice>& device)
{
    if (isNetworkFilesystem(fsType.c_str()))
        return NetworkDrive;
    if (atRoot) {
        const bool ramDisk
            = isOneOf(fsType, {"tmpfs", "ramfs"}) || (device && blockDeviceKind(fsType, *device) == RamDisk);
        return ramDisk ? RamDisk : FixedDrive;
    }
    if (device)
        return blockDeviceKind(fsType, *device);
    return UnknownDrive;
}

} // namespace velquarin
