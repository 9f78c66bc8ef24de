#pragma once

#include "drives/DriveInfoService.h"
#include "drives/DriveServiceError.h"
#include "drives/linux/FilesystemId.h"
#include "drives/linux/LinuxDriveFacts.h"
#include "drives/linux/LinuxSystemRoots.h"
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

// One lettered volume: a filesystem of the mount table, where it is reached.
struct LinuxVolume {
    std::string letter;
    DriveKind kind = UnknownDrive;
    std::string mountPoint;
    std::string fsType;
    std::string source; // the mount source, as the table gives it
    dev_t device = 0; // the volume's: a btrfs subvolume's is its block device's
    MountIdentity mount{}; // the mount it is reached at
    std::optional<BlockDevice> blockDevice;
    // Whether the path to mountPoint crosses a FUSE or network mount.
    bool mountPointBehindFuseOrNetwork = false;
};

struct VolumeSerial {
    std::uint32_t number;
    SerialSource source;
};

// The lettered volumes of one reading of the mount table, in letter order: "C"
// for the volume at "/", then "D" to "Z" for the others, fixed first, then
// removable, optical, network, RAM disks and unknown, each kind in mount-table
// order. A volume counts at its first mount that a path walk reaches (see
// ReachableMounts); a volume with no such mount is left out, and so are
// pseudo filesystems (except at "/"), boot partitions and volumes past "Z".
// Where the table lists no mount at "/" (a chroot into a plain folder), "C"
// is the filesystem that holds the root directory, however it is listed.
class LinuxVolumeTable {
public:
    // Reads <proc>/self/mountinfo and sysfs; throws DriveServiceError when the
    // mount table cannot be read, or sysfs is needed and missing.
    explicit LinuxVolumeTable(LinuxSystemRoots roots);

    const std::vector<LinuxVolume>& volumes() const { return volumes_; }

    // The volume with this letter, or nullptr.
    const LinuxVolume* volumeLettered(std::string_view letter) const;

    // The volume's serial number from its own identifier: udev's record, else
    // the filesystem's superblock through libblkid, else the kernel's
    // filesystem id of the volume's own mount (ENODEV where the volume has
    // left its mount point since the table was read). Only this touches the
    // mounted filesystem, and the last only where the path to the mount point
    // crosses no FUSE or network mount (else it fails with EREMOTE). A
    // filesystem id of 0, which every FUSE filesystem has, is no number: then
    // the device read's failure is the volume's (EACCES where only root may
    // read it), else ENODATA. Throws DriveServiceError.
    VolumeSerial serialOf(const LinuxVolume& volume);

    // The serial number as Windows reports it: two's complement, negative at
    // 2^31 and above. Remembers where it came from.
    std::int32_t serialNumberOf(const LinuxVolume& volume);

    // Where serialNumberOf last found the volume's serial number, if it did.
    std::optional<SerialSource> lastSerialSource(const LinuxVolume& volume) const;

private:
    struct SuperblockSerial {
        std::optional<std::uint32_t> serial;
        std::optional<DriveServiceError> readFailure;
    };

    std::optional<std::uint32_t> serialFromUdev(const LinuxVolume& volume);
    SuperblockSerial serialFromSuperblock(const LinuxVolume& volume) const;
    UdevDatabase& udev();
    std::size_t indexOf(const LinuxVolume& volume) const;

    LinuxSystemRoots roots_;
    std::vector<LinuxVolume> volumes_;
    // One per volume, in the same order.
    std::vector<std::optional<SerialSource>> serialSources_;
    std::unique_ptr<UdevDatabase> udev_;
};

} // namespace velquarin
