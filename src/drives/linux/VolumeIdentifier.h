#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace velquarin {

// A filesystem's type and identifier, from udev or libblkid; either may be
// empty.
struct FilesystemIdentifier {
    std::string type; // ID_FS_TYPE, TYPE
    std::string uuid; // ID_FS_UUID, UUID

    friend bool operator==(const FilesystemIdentifier&, const FilesystemIdentifier&) = default;
};

// The serial number Windows shows for a FAT, exFAT or NTFS volume (whose
// identifier is empty where the volume ID is zero: that is 0), else the first
// 8 hex digits of a UUID; nothing for an identifier of another shape.
std::optional<std::uint32_t> serialFromIdentifier(std::string_view fsType, std::string_view identifier);

} // namespace velquarin
