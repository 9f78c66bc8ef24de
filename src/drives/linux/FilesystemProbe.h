#pragma once

#include "drives/linux/VolumeIdentifier.h"

#include <filesystem>
#include <optional>

namespace velquarin {

// The filesystem whose superblock is on the device (or image file); nothing
// when it is neither a block device nor a regular file, or holds no
// filesystem libblkid knows. Throws SystemFailure naming the device when it
// cannot be opened (no permission, no such node, no medium).
std::optional<FilesystemIdentifier> probeFilesystem(const std::filesystem::path& device);

} // namespace velquarin
