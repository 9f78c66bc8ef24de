#include "drives/linux/RootFilesystem.h"

#include "drives/linux/MountTable.h"
#include "drives/linux/SmallFile.h"
#include "platform/SystemFailure.h"
#include "platform/linux/SystemError.h"
#include "platform/linux/UniqueHandles.h"

#include <array>
#include <cerrno>
#include <fcntl.h>
#include <sstream>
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

// Enough for any chain of shells, sudo and chroot; a longer one is no reason
// to read hundreds of tables.
constexpr int mostAncestorsAsked = 16;

// The parent's PID as <proc>/PID/stat gives it: the fourth field, after the
// command name in parentheses, which may hold anything. Nothing where it
// cannot be read or is 0 (outside this PID namespace).
std::optional<std::string> parentOf(const std::filesystem::path& proc, const std::string& process)
{
    const auto stat = smallFileText(proc / process / "stat", 4096);
    if (!stat)
        return std::nullopt;
    const auto afterName = stat->rfind(')');
    if (afterName == std::string::npos)
        return std::nullopt;
    std::istringstream fields(stat->substr(afterName + 1));
    std::string state;
    unsigned long parent = 0;
    if (!(fields >> state >> parent) || parent == 0)
        return std::nullopt;
    return std::to_string(parent);
}

std::optional<MountDescription> mountListedBy(const std::filesystem::path& process, MountIdentity mount)
{
    try {
        const MountTable table(process / "mountinfo");
        for (const auto& entry : table.entries()) {
            // Without mount IDs (kernels before 5.8) the device alone tells.
            if (entry.device == mount.device && (mount.id == 0 || entry.id == mount.id))
                return MountDescription{std::string(entry.fsType), std::string(entry.source)};
        }
    } catch (const SystemFailure&) {
        // A process that has ended, or whose table only root may read, tells
        // nothing: the next one up is asked.
    }
    return std::nullopt;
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

std::optional<MountDescription> mountSeenFromOutside(const std::filesystem::path& proc, MountIdentity mount)
{
    auto process = parentOf(proc, "self");
    for (int ancestors = 0; ancestors < mostAncestorsAsked && process && process != "1"; ++ancestors) {
        if (auto found = mountListedBy(proc / *process, mount))
            return found;
        process = parentOf(proc, *process);
    }
    return mountListedBy(proc / "1", mount);
}

} // namespace velquarin
