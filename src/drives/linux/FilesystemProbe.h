#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace velquarin {

// A filesystem's type and identifier as libblkid reads them from its device;
// the identifier is empty where the filesystem has none (a FAT volume whose
// volume ID is zero).
struct ProbedFilesystem {
    std::string type; // TYPE
    std::string uuid; // UUID
};

// Probes the device (or image file) for a filesystem superblock. Nothing when
// the device cannot be opened (no permission, no such node), is neither a
// block device nor a regular file, or holds no recognisable filesystem.
std::optional<ProbedFilesystem> probeFilesystem(const std::filesystem::path& device);

} // namespace velquarin
