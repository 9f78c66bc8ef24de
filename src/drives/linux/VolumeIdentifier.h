#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace velquarin {

// A filesystem's type and identifier, as udev records them and libblkid reads
// them from the device; either may be empty (a FAT volume whose volume ID is
// zero has no identifier).
struct FilesystemIdentifier {
    std::string type; // ID_FS_TYPE, TYPE
    std::string uuid; // ID_FS_UUID, UUID

    friend bool operator==(const FilesystemIdentifier&, const FilesystemIdentifier&) = default;
};

// The volume serial number carried by a filesystem identifier, judged by the
// filesystem type that came with it:
// - FAT family (vfat, msdos, fat, exfat): "XXXX-XXXX", the 32-bit volume ID;
// - NTFS (ntfs, ntfs3): 16 hex digits, of which the low 32 bits are the serial;
// - anything else: a canonical 8-4-4-4-12 UUID, whose first 8 hex digits are.
// A FAT or NTFS volume whose volume ID is zero has no identifier (libblkid and
// udev then give the type alone): an empty identifier of those types is 0, as
// Windows shows it. An identifier of any other shape gives nothing.
std::optional<std::uint32_t> serialFromIdentifier(std::string_view fsType, std::string_view identifier);

} // namespace velquarin
