#pragma once

#include "drives/linux/VolumeIdentifier.h"

#include <filesystem>
#include <optional>

namespace velquarin {

// What probing a device found: its filesystem, or nothing, and then the
// errno value of opening the device where that failed (no permission, no
// such node, no medium), else 0.
struct DeviceProbe {
    std::optional<FilesystemIdentifier> filesystem;
    int openError = 0;
};

// Probes the device (or image file) for a filesystem superblock. Finds
// nothing when the device cannot be opened, is neither a block device nor a
// regular file, or holds no recognisable filesystem.
DeviceProbe probeFilesystem(const std::filesystem::path& device);

} // namespace velquarin
