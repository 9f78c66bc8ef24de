#pragma once

#include "drives/linux/VolumeSerial.h"

#include <optional>
#include <string>

namespace velquarin {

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
