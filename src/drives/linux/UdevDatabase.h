#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>

namespace velquarin {

// The filesystem udev recorded for a block device; either text may be empty.
struct UdevFilesystem {
    std::string type; // ID_FS_TYPE
    std::string uuid; // ID_FS_UUID

    friend bool operator==(const UdevFilesystem&, const UdevFilesystem&) = default;
};

// udev's knowledge of block devices, readable without privileges.
class UdevDatabase {
public:
    virtual ~UdevDatabase() = default;

    // Nothing when udev knows no such device or no filesystem on it.
    virtual std::optional<UdevFilesystem> filesystemOf(dev_t device) = 0;
};

// udev's database under root: for the system's own (/run/udev, however
// spelt), the system's udev through libudev; for any other root, its files
// read as libudev reads them. Throws DriveServiceError when libudev cannot be
// set up.
std::unique_ptr<UdevDatabase> udevDatabaseAt(const std::filesystem::path& root);

// Whether root names the system's udev database, /run/udev.
bool isSystemUdevRoot(const std::filesystem::path& root);

// The filesystem in the text of one udev database record (lines "E:KEY=VALUE"
// among others), read in one pass; where a key repeats, the last one counts,
// as for libudev.
UdevFilesystem udevFilesystemInRecord(std::string_view record);

} // namespace velquarin
