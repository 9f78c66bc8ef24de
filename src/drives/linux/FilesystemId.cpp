#include "drives/linux/FilesystemId.h"

#include "platform/linux/SystemError.h"
#include "platform/linux/UniqueHandles.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/vfs.h>

namespace velquarin {

std::optional<std::uint32_t> filesystemIdOf(const std::filesystem::path& mountPoint, MountIdentity mount)
{
    // The descriptor holds on to the mount that answered, whatever happens
    // at the path afterwards.
    const UniqueFd fd(open(mountPoint.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    if (!fd)
        throw systemError(errno, mountPoint);
    struct statx about{};
    if (statx(fd.get(), "", AT_EMPTY_PATH | AT_STATX_DONT_SYNC, STATX_MNT_ID, &about) != 0)
        throw systemError(errno, mountPoint);
    const bool sameMount = (about.stx_mask & STATX_MNT_ID) != 0
        ? about.stx_mnt_id == mount.id
        : makedev(about.stx_dev_major, about.stx_dev_minor) == mount.device;
    if (!sameMount)
        throw systemError(ENODEV, mountPoint);
    struct statfs info{};
    if (fstatfs(fd.get(), &info) != 0)
        throw systemError(errno, mountPoint);
    const auto low = static_cast<std::uint32_t>(info.f_fsid.__val[0]);
    const auto high = static_cast<std::uint32_t>(info.f_fsid.__val[1]);
    // An id that folds to 0 is no more a number than 0 is: 0 is the serial
    // of a FAT, exFAT or NTFS volume whose volume ID is zero.
    const auto folded = low ^ high;
    if (folded == 0)
        return std::nullopt;
    return folded;
}

} // namespace velquarin
