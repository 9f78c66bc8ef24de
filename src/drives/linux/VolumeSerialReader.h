#pragma once

#include "drives/linux/LinuxVolumeTable.h"
#include "drives/linux/UdevDatabase.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>

namespace velquarin {

// A volume's serial number, as the volume gives it (Windows shows it as a
// signed number, negative at 2^31 and above), and where it came from: "udev"
// (udev's record of the device), "superblock" (libblkid's read of the device)
// or "filesystem id" (the kernel's, through statfs).
struct VolumeSerial {
    std::uint32_t number;
    std::string_view source;
};

// The only part of the service that touches a device or a mounted
// filesystem, and so the only one that can be held up by one.
class VolumeSerialReader {
public:
    // udev's database is set up at the first volume that needs it.
    VolumeSerialReader(std::filesystem::path dev, std::filesystem::path udev);

    // From udev's record, else the superblock, else the filesystem id of the
    // volume's own mount. Throws SystemFailure: EREMOTE where a FUSE or network
    // mount lies on the way to it; where none gives a number, the device's
    // failure or ENODATA.
    VolumeSerial serialOf(const LinuxVolume& volume);

private:
    std::optional<std::uint32_t> serialFromUdev(const LinuxVolume& volume);

    std::filesystem::path dev_;
    std::filesystem::path udevRoot_;
    std::unique_ptr<UdevDatabase> udev_;
};

} // namespace velquarin
