/*
 * Opens the directory once and asks both statx and fstatfs of that one descriptor, so the mount
 * identity and the type describe the same directory even if the path is changed in between.
 */
#include "drives/linux/RootFilesystem.h"

#include "drives/linux/SystemError.h"
#include "drives/linux/UniqueFd.h"

#include <array>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/vfs.h>
#include <utility>

namespace velquarin {
namespace {

struct MagicName {
    unsigned long magic;
    const char* name;
};

// The f_type values of <linux/magic.h> and the filesystems' own headers.
constexpr std::array<MagicName, 8> kindDecidingTypes{{
    {0x01021994, "tmpfs"}, {0x858458f6, "ramfs"}, {0x6969, "nfs"}, {0xff534d42, "cifs"}, {0xfe534d42, "smb3"},
    {0x01021997, "9p"}, {0x00c36400, "ceph"}, {0x65735546, "fuse"}, // every FUSE filesystem
}};

std::string kindDecidingType(unsigned long magic)
{
    for (const auto& known : kindDecidingTypes)
        if (known.magic == magic)
            return known.name;
    return {};
}

} // namespace

RootFilesystem rootFilesystemAt(const std::filesystem::path& root)
{
    // O_PATH needs no read permission on the directory itself, and O_DIRECTORY makes anything else
    // fail.
    const UniqueFd fd(open(root.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!fd)
        throw systemError(errno, root);
    struct statx about{};
    struct statfs info{};
    if (statx(fd.get(), "", AT_EMPTY_PATH | AT_STATX_DONT_SYNC, STATX_MNT_ID, &about) != 0
        || fstatfs(fd.get(), &info) != 0)
        throw systemError(errno, root);
    // A kernel that does not report mount ids leaves STATX_MNT_ID out of stx_mask; the id is then
    // 0 and the device number alone is filled from the answer.
    const MountIdentity mount{(about.stx_mask & STATX_MNT_ID) != 0 ? static_cast<std::uint32_t>(about.stx_mnt_id) : 0,
        makedev(about.stx_dev_major, about.stx_dev_minor)};
    return {mount, kindDecidingType(static_cast<unsigned long>(info.f_type))};
}

} // namespace velquarin
