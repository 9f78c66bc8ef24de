#pragma once

#include "drives/DriveServiceError.h"
#include "drives/linux/LinuxVolume.h"
#include "drives/linux/UdevDatabase.h"
#include "drives/linux/VolumeSerial.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>

namespace velquarin {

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
    // FUSE filesystem has, is no number: then the device read's failure is
    // the volume's (EACCES where only root may read it), else ENODATA.
    // Throws DriveServiceError.
    VolumeSerial serialOf(const LinuxVolume& volume);

private:
    struct SuperblockSerial {
        std::optional<std::uint32_t> serial;
        std::optional<DriveServiceError> readFailure;
    };

    std::optional<std::uint32_t> serialFromUdev(const LinuxVolume& volume);
    SuperblockSerial serialFromSuperblock(const LinuxVolume& volume) const;
    UdevDatabase& udev();

    std::filesystem::path dev_;
    std::filesystem::path udevRoot_;
    std::unique_ptr<UdevDatabase> udev_;
};

} // namespace velquarin
