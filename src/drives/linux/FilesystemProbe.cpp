#include "drives/linux/FilesystemProbe.h"

#include "platform/linux/UniqueFd.h"

#include <blkid/blkid.h>
#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <utility>

namespace velquarin {
namespace {

struct ReleaseProbe {
    void operator()(blkid_struct_probe* probe) const { blkid_free_probe(probe); }
};

std::string valueOf(blkid_probe probe, const char* name)
{
    const char* value = nullptr;
    if (blkid_probe_lookup_value(probe, name, &value, nullptr) != 0 || !value)
        return {};
    return value;
}

} // namespace

DeviceProbe probeFilesystem(const std::filesystem::path& device)
{
    // Non-blocking: neither a FIFO in the device's place nor a drive without
    // a medium holds the lookup up.
    const UniqueFd fd(open(device.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (!fd)
        return {std::nullopt, errno};
    struct stat status{};
    if (fstat(fd.get(), &status) != 0 || !(S_ISBLK(status.st_mode) || S_ISREG(status.st_mode)))
        return {};
    const std::unique_ptr<blkid_struct_probe, ReleaseProbe> probe(blkid_new_probe());
    if (!probe || blkid_probe_set_device(probe.get(), fd.get(), 0, 0) != 0)
        return {};
    blkid_probe_enable_superblocks(probe.get(), 1);
    blkid_probe_set_superblocks_flags(probe.get(), BLKID_SUBLKS_TYPE | BLKID_SUBLKS_UUID);
    if (blkid_do_safeprobe(probe.get()) != 0)
        return {};
    FilesystemIdentifier found{valueOf(probe.get(), "TYPE"), valueOf(probe.get(), "UUID")};
    if (found.type.empty() && found.uuid.empty())
        return {};
    return {std::move(found), 0};
}

} // namespace velquarin
