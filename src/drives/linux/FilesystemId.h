#pragma once

#include <cstdint>
#include <filesystem>

namespace velquarin {

// The kernel's id of the filesystem mounted at mountPoint (statfs f_fsid), its
// two 32-bit halves XORed into one. Throws DriveServiceError when statfs fails.
std::uint32_t filesystemIdAt(const std::filesystem::path& mountPoint);

} // namespace velquarin
