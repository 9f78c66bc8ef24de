#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <unordered_map>
#include <unordered_set>

namespace velquarin {

// What sysfs tells about a block device.
struct BlockDevice {
    std::string kernelName; // "sda1", "loop3", "loop0p1", "sr0", "dm-0"
    std::string diskName; // its whole disk's: "sda", "loop3", "loop0", "sr0", "dm-0"
    std::filesystem::path directory; // its folder in sysfs, inside the sysfs root
    bool removable = false; // the whole disk's "removable" flag
};

// The device's node under /dev, relative ("sda1", "cciss/c0d0"); "" where
// sysfs names none that stays inside /dev.
std::string deviceNodeOf(const BlockDevice& device);

// Block devices as <sys> describes them, read from sysfs only. Every lookup
// throws SystemFailure where no sysfs is mounted: without it no drive's kind,
// letter or number would be right.
class SysfsBlockDevices {
public:
    explicit SysfsBlockDevices(std::filesystem::path sys);

    // Nothing for numbers of no block device (network and virtual filesystems).
    std::optional<BlockDevice> find(dev_t device);

    // The block device a mount source names as "/dev/NAME" or
    // "/dev/mapper/NAME", where sysfs knows it.
    std::optional<dev_t> deviceNamed(std::string_view source);

private:
    std::optional<dev_t> kernelDevice(std::string_view kernelName) const;
    const std::unordered_map<std::string, dev_t>& mapperNames();
    bool isRemovableDisk(const std::filesystem::path& disk);
    const std::unordered_set<std::string>& listedDevices();

    std::filesystem::path sys_;
    std::filesystem::path normalSys_; // absolute, without "." or ".."
    std::optional<std::unordered_map<std::string, dev_t>> mapperNames_;
    std::unordered_map<std::string, bool> removableDisks_;
    std::optional<std::unordered_set<std::string>> listedDevices_;
};

} // namespace velquarin
