#include "drives/linux/FilesystemProbe.h"

#include "platform/linux/SystemError.h"
#include "platform/linux/UniqueHandles.h"

#include <blkid/blkid.h>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>

namespace velquarin {
namespace {

std::string valueOf(blkid_probe probe, const char* name)
{
    // The looked-up text belongs to the probe, so it is returned as a copy that outlives it.
    const char* value = nullptr;
    if (blkid_probe_lookup_value(probe, name, &value, nullptr) != 0 || !value)
        return {};
    return value;
}

} // namespace

std::optional<FilesystemIdentifier> probeFilesystem(const std::filesystem::path& device)
{
    // Non-blocking: neither a FIFO in the device's place nor a drive without
    // a medium holds the lookup up.
    const UniqueFd fd(open(device.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (!fd)
        throw systemError(errno, device);
    struct stat status{};
    if (fstat(fd.get(), &status) != 0 || !(S_ISBLK(status.st_mode) || S_ISREG(status.st_mode)))
        return std::nullopt;
    const UniquePtr<blkid_struct_probe, blkid_free_probe> probe(blkid_new_probe());
    if (!probe || blkid_probe_set_device(probe.get(), fd.get(), 0, 0) != 0)
        return std::nullopt;
    blkid_probe_enable_superblocks(probe.get(), 1);
    blkid_probe_set_superblocks_flags(probe.get(), BLKID_SUBLKS_TYPE | BLKID_SUBLKS_UUID);
    if (blkid_do_safeprobe(probe.get()) != 0)
        return std::nullopt;
    FilesystemIdentifier found{valueOf(probe.get(), "TYPE"), valueOf(probe.get(), "UUID")};
    if (found.type.empty() && found.uuid.empty())
        return std::nullopt;
    return found;
}

} // namespace velquarin
