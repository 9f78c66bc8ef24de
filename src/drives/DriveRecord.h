#pragma once

#include "drives/DriveInfoService.h"
#include "drives/SerialValue.h"
#include "platform/SystemFailure.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace velquarin {

// Where a volume is mounted, as Linux's mount table tells it, and where its
// serial number came from: "udev", "superblock" or "filesystem id", none
// where no number was read.
struct MountedVolume {
    std::optional<std::string> serialFrom;
    std::string fsType;
    std::string source;
    std::string mountPoint;
};

// One drive as velquarin-drives lists it. The serial number is empty when it
// was not asked for, or when asking failed: then serialError says why.
struct DriveRecord {
    std::string letter;
    std::int32_t kind = UnknownDrive;
    SerialValue serial;
    std::optional<SystemFailure> serialError;
    std::optional<MountedVolume> mounted; // where the service tells it (Linux)
};

// Which drives to read, and whose serial numbers: by default fixed drives'
// alone, so that a dead network share or an empty optical drive is never
// touched.
struct DriveRequest {
    bool allSerials = false;
    std::optional<std::string> letter; // only the drives with this letter

    bool covers(std::string_view driveLetter) const { return !letter || *letter == driveLetter; }
    bool asksSerialOf(std::int32_t kind) const { return allSerials || kind == FixedDrive; }
};

} // namespace velquarin
