#include "drives/linux/DriveKindRules.h"

#include "drives/linux/IsOneOf.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace velquarin {
namespace {

// libmount 2.41's pseudo filesystems, kept here so that one mount table gives
// the same drives whatever libmount the system has (2.38 lacks fuse.portal and
// pidfs); but plain "fuse" is a volume, whose server gave no subtype. Sorted.
constexpr std::array systemFilesystems = std::to_array<std::string_view>({"anon_inodefs", "apparmorfs", "autofs",
    "bdev", "binder", "binfmt_misc", "bpf", "cgroup", "cgroup2", "configfs", "cpuset", "debugfs", "devfs", "devpts",
    "devtmpfs", "dlmfs", "dmabuf", "drm", "efivarfs", "fuse.archivemount", "fuse.avfsd", "fuse.dumpfs", "fuse.encfs",
    "fuse.gvfs-fuse-daemon", "fuse.gvfsd-fuse", "fuse.lxcfs", "fuse.portal", "fuse.rofiles-fuse", "fuse.vmware-vmblock",
    "fuse.xwmfs", "fusectl", "hugetlbfs", "ipathfs", "mqueue", "nfsd", "none", "nsfs", "overlay", "pidfs", "pipefs",
    "proc", "pstore", "ramfs", "resctrl", "rootfs", "rpc_pipefs", "securityfs", "selinuxfs", "smackfs", "sockfs",
    "spufs", "sysfs", "tmpfs", "tracefs", "vboxsf", "virtiofs"});
static_assert(std::is_sorted(systemFilesystems.begin(), systemFilesystems.end()));

// "sr0", "loop12": the prefix and then decimal digits only.
bool isNumbered(std::string_view kernelName, std::string_view prefix)
{
    if (!kernelName.starts_with(prefix) || kernelName.size() == prefix.size())
        return false;
    kernelName.remove_prefix(prefix.size());
    return std::all_of(kernelName.begin(), kernelName.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// By the whole disk, so that an image's partitions ("loop0p1") are of the
// image's kind.
DriveKind blockDeviceKind(const std::string& fsType, const BlockDevice& device)
{
    const std::string_view name = device.diskName;
    if (isNumbered(name, "sr"))
        return OpticalDrive;
    if (isNumbered(name, "loop"))
        return isOneOf(fsType, {"iso9660", "udf"}) ? OpticalDrive : RemovableDrive;
    if (isNumbered(name, "zram") || isNumbered(name, "ram"))
        return RamDisk;
    return device.removable ? RemovableDrive : FixedDrive;
}

} // namespace

bool isSystemFilesystem(std::string_view fsType)
{
    return std::binary_search(systemFilesystems.begin(), systemFilesystems.end(), fsType);
}

bool isNetworkFilesystem(std::string_view fsType)
{
    // libmount's network filesystems, the cluster ones it leaves out, and
    // Debian's FUSE filesystems that reach their files over the network.
    return fsType.starts_with("nfs") || fsType.starts_with("9p")
        || isOneOf(fsType,
            {"afs", "ceph", "cifs", "fuse.btfs", "fuse.ceph", "fuse.ceph-fuse", "fuse.curlftpfs", "fuse.gfarm2fs",
                "fuse.glusterfs", "fuse.gnunet-fuse", "fuse.httpdirfs", "fuse.httpfs2", "fuse.mfs", "fuse.mfsmeta",
                "fuse.nbdfuse", "fuse.obexautofs", "fuse.obexfs", "fuse.onedriver", "fuse.rclone", "fuse.s3backer",
                "fuse.s3fs", "fuse.s3ql", "fuse.smbnetfs", "fuse.sshfs", "glusterfs", "ncpfs", "smb3", "smbfs"});
}

std::string typeForKind(std::string_view fsType, std::string_view source)
{
    const auto server = source.find('#');
    if (fsType != "fuse" || server == 0 || server == std::string_view::npos)
        return std::string(fsType);
    return "fuse." + std::string(source.substr(0, server));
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
    if (isNetworkFilesystem(fsType))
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
