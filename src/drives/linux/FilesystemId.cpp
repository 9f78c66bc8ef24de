#include "drives/linux/FilesystemId.h"

#include "drives/linux/SystemError.h"

#include <cerrno>
#include <sys/vfs.h>

namespace velquarin {

std::uint32_t filesystemIdAt(const std::filesystem::path& mountPoint)
{
    struct statfs info {};
    if (statfs(mountPoint.c_str(), &info) != 0)
        throw systemError(errno);
    return static_cast<std::uint32_t>(info.f_fsid.__val[0]) ^ static_cast<std::uint32_t>(info.f_fsid.__val[1]);
}

} // namespace velquarin
