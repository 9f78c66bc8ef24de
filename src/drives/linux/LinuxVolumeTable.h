#pragma once

#include "drives/DriveInfoService.h"
#include "drives/linux/LinuxDriveService.h"
#include "drives/linux/SysfsBlockDevices.h"
#include "drives/linux/UdevDatabase.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

namespace velquarin {

// One lettered volume: a filesystem of the mount table, at its first mount.
struct LinuxVolume {
    std::string letter;
    DriveKind kind = UnknownDrive;
    std::string mountPoint;
    std::string fsType;
    dev_t device = 0;
    std::optional<BlockDevice> blockDevice;
};

// The lettered volumes of one reading of the mount table, in letter order: "C"
// for the volume at "/", then "D" to "Z" for the others, fixed first, then
// removable, optical, network, RAM disks and unknown, each kind in mount-table
// order. Pseudo filesystems (except at "/"), boot partitions and volumes past
// "Z" are left out.
class LinuxVolumeTable {
public:
    // Reads <proc>/self/mountinfo and sysfs; throws DriveServiceError when the
    // mount table cannot be read.
    explicit LinuxVolumeTable(LinuxSystemRoots roots);

    const std::vector<LinuxVolume>& volumes() const { return volumes_; }

    // The volume with this letter, or nullptr.
    const LinuxVolume* volumeLettered(std::string_view letter) const;

    // The volume's serial number from its own identifier: udev's record, else
    // the filesystem's superblock through libblkid, else the kernel's
    // filesystem id. Only this touches the mounted filesystem.
    std::int32_t serialNumberOf(const LinuxVolume& volume);

private:
    std::optional<std::uint32_t> serialFromUdev(const LinuxVolume& volume);
    std::optional<std::uint32_t> serialFromSuperblock(const LinuxVolume& volume) const;
    UdevDatabase& udev();

    LinuxSystemRoots roots_;
    std::vector<LinuxVolume> volumes_;
    std::unique_ptr<UdevDatabase> udev_;
};

} // namespace velquarin
