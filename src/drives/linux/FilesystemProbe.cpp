#include "drives/linux/FilesystemProbe.h"

#include <blkid/blkid.h>
#include <memory>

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

std::optional<ProbedFilesystem> probeFilesystem(const std::filesystem::path& device)
{
    const std::unique_ptr<blkid_struct_probe, ReleaseProbe> probe(blkid_new_probe_from_filename(device.c_str()));
    if (!probe)
        return std::nullopt;
    blkid_probe_enable_superblocks(probe.get(), 1);
    blkid_probe_set_superblocks_flags(probe.get(), BLKID_SUBLKS_TYPE | BLKID_SUBLKS_UUID);
    if (blkid_do_safeprobe(probe.get()) != 0)
        return std::nullopt;
    ProbedFilesystem found{valueOf(probe.get(), "TYPE"), valueOf(probe.get(), "UUID")};
    if (found.uuid.empty())
        return std::nullopt;
    return found;
}

} // namespace velquarin
