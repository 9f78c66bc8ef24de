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

// The system's own (/run/udev, however spelt) through libudev, any other
// root's files as libudev reads them. Throws SystemFailure.
std::unique_ptr<UdevDatabase> udevDatabaseAt(const std::filesystem::path& root);

// Whether root names the system's udev database, /run/udev.
bool isSystemUdevRoot(const std::filesystem::path& root);

// The filesystem in one record's text; where a key repeats, the last one
// counts, as for libudev.
FilesystemIdentifier udevFilesystemInRecord(std::string_view record);

} // namespace velquarin
