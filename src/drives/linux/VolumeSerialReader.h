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

// Reads lettered volumes' serial numbers, each from the volume's own
// identifier. The only part of the service that touches a device or a
// mounted filesystem.
class VolumeSerialReader {
public:
    // Device nodes are opened under dev; udev's database is read under udev
    // (the system's own through libudev), set up at the first volume that
    // needs it.
    VolumeSerialReader(std::filesystem::path dev, std::filesystem::path udev);

    // From udev's record, else the filesystem's superblock through libblkid,
    // else the kernel's filesystem id of the volume's own mount (ENODEV where
    // the volume has left its mount point since the table was read), the
    // last only where the path to the mount point crosses no FUSE or network
    // mount (else it fails with EREMOTE). A filesystem id of 0, which every
    // FUSE filesystem has, is no number, nor is one that folds to 0: then the device read's failure is
    // the volume's (EACCES where only root may read it), else ENODATA.
    // Throws SystemFailure.
    VolumeSerial serialOf(const LinuxVolume& volume);

private:
    std::optional<std::uint32_t> serialFromUdev(const LinuxVolume& volume);

    std::filesystem::path dev_;
    std::filesystem::path udevRoot_;
    std::unique_ptr<UdevDatabase> udev_;
};

} // namespace velquarin
