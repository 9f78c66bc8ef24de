#pragma once

#include "drives/linux/VolumeIdentifier.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>
#include <sys/types.h>

namespace velquarin {

// udev's knowledge of block devices, readable without privileges.
class UdevDatabase {
public:
    virtual ~UdevDatabase() = default;

    // Nothing when udev knows no such device or no filesystem on it.
    virtual std::optional<FilesystemIdentifier> filesystemOf(dev_t device) = 0;
};

// udev's database under root: for the system's own (/run/udev, however
// spelt), the system's udev through libudev; for any other root, its files
// read as libudev reads them. Throws SystemFailure when libudev cannot be
// set up.
std::unique_ptr<UdevDatabase> udevDatabaseAt(const std::filesystem::path& root);

// Whether root names the system's udev database, /run/udev.
bool isSystemUdevRoot(const std::filesystem::path& root);

// The filesystem in the text of one udev database record (lines "E:KEY=VALUE"
// among others), read in one pass; where a key repeats, the last one counts,
// as for libudev.
FilesystemIdentifier udevFilesystemInRecord(std::string_view record);

} // namespace velquarin
