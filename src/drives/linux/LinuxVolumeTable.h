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

// The lettered volumes of one reading of the mount table, in letter order: "C"
// for the volume at "/", then "D" to "Z" for the others, fixed first, then
// removable, optical, network, RAM disks and unknown, each kind in mount-table
// order. A volume counts at its first mount that a path walk reaches (see
// ReachableMounts); a volume with no such mount is left out, and so are
// pseudo filesystems (except at "/"), boot partitions and volumes past "Z".
// Where the table lists no mount at "/" (a chroot into a plain folder), "C"
// is the filesystem that holds the root directory, however it is listed;
// where the table has no mount of it at all, its type and source are those
// a process outside the chroot lists for the mount that holds the root.
// Lettering reads the mount tables and sysfs, and opens no device and asks no
// volume for its identifier (VolumeSerialReader does); only where the table
// lists no mount at "/" does it ask the root directory itself which mount
// and filesystem type hold it (statx and fstatfs).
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
