#pragma once

#include "drives/DriveInfoService.h"
#include "drives/linux/FilesystemId.h"
#include "drives/linux/LinuxSystemRoots.h"
#include "drives/linux/SysfsBlockDevices.h"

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

// The lettered volumes of one reading of the mount table, in letter order: C
// for the volume at "/", then D to Z by kind (fixed, removable, optical,
// network, RAM disk, unknown), each kind in table order. A volume counts once,
// at its first mount that a path walk reaches (ReachableMounts); system
// filesystems (but at "/"), boot partitions and volumes past Z get no letter.
// Where the table lists no mount at "/" (a chroot), C is the filesystem that
// holds the root directory, described as a process outside it sees it.
// Lettering opens no device and asks no volume for its identifier, so a device
// or server that does not answer cannot hold it up.
class LinuxVolumeTable {
public:
    // Reads <proc>/self/mountinfo (in a chroot other processes' too) and
    // sysfs; throws SystemFailure when the mount table cannot be read, or
    // sysfs is needed and missing.
    explicit LinuxVolumeTable(const LinuxSystemRoots& roots);

    const std::vector<LinuxVolume>& volumes() const { return volumes_; }

    // The volume with this letter, or nullptr.
    const LinuxVolume* volumeLettered(std::string_view letter) const;

private:
    std::vector<LinuxVolume> volumes_;
};

} // namespace velquarin
