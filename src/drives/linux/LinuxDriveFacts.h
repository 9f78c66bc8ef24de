#pragma once

#include <optional>
#include <string>

namespace velquarin {

// Where a volume's serial number came from.
enum class SerialSource {
    Udev, // the identifier in udev's record of the device
    Superblock, // the identifier libblkid read from the device
    FilesystemId, // the kernel's filesystem id (statfs)
};

// What the Linux drive service knows of a lettered volume beyond the shared
// interface: the mount table's view of it, and where the serial number last
// read of it through the same service object came from, if one was.
struct LinuxDriveFacts {
    std::string mountPoint;
    std::string fsType;
    std::string source; // the mount source, as the mount table gives it
    std::optional<SerialSource> serialSource;
};

} // namespace velquarin
