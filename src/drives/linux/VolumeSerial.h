#pragma once

#include <cstdint>

namespace velquarin {

// Where a volume's serial number came from.
enum class SerialSource {
    Udev, // the identifier in udev's record of the device
    Superblock, // the identifier libblkid read from the device
    FilesystemId, // the kernel's filesystem id (statfs)
};

// A volume's serial number, as the volume gives it (Windows shows it as a
// signed number, negative at 2^31 and above), and where it came from.
struct VolumeSerial {
    std::uint32_t number;
    SerialSource source;
};

} // namespace velquarin
