#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <sys/types.h>

namespace velquarin {

// The filesystem udev recorded for a block device; either text may be empty.
struct UdevFilesystem {
    std::string type; // ID_FS_TYPE
    std::string uuid; // ID_FS_UUID
};

// udev's knowledge of block devices, readable without privileges.
class UdevDatabase {
public:
    virtual ~UdevDatabase() = default;

    // Nothing when udev knows no such device or no filesystem on it.
    virtual std::optional<UdevFilesystem> filesystemOf(dev_t device) = 0;
};

// The system's udev, through libudev. Throws DriveServiceError when libudev
// cannot be set up.
std::unique_ptr<UdevDatabase> systemUdevDatabase();

// udev's database files under a root of the same layout as /run/udev
// (data/b<major>:<minor>, lines "E:KEY=VALUE"); used for other roots than the
// system's own, which libudev cannot be pointed at.
std::unique_ptr<UdevDatabase> udevDatabaseAt(std::filesystem::path root);

} // namespace velquarin
