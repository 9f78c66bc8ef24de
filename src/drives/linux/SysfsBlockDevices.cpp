#include "drives/linux/SysfsBlockDevices.h"

#include "drives/linux/DeviceNumber.h"
#include "drives/linux/SafePath.h"
#include "drives/linux/SmallFile.h"
#include "platform/SystemFailure.h"

#include <algorithm>
#include <system_error>

namespace velquarin {
namespace {

namespace fs = std::filesystem;

bool isWithin(const fs::path& path, const fs::path& root)
{
    const auto [rootEnd, pathAt] = std::mismatch(root.begin(), root.end(), path.begin(), path.end());
    return rootEnd == root.end();
}

// The value of KEY in a uevent file of "KEY=VALUE" lines.
std::optional<std::string> ueventValue(const fs::path& uevent, std::string_view key)
{
    const auto text = smallFileText(uevent, 4096);
    if (!text)
        return std::nullopt;
    std::optional<std::string> value;
    for (std::string_view rest = *text; !rest.empty();) {
        const auto line = takeLine(rest);
        if (line.size() > key.size() && line.starts_with(key) && line[key.size()] == '=')
            value = std::string(line.substr(key.size() + 1));
    }
    return value;
}

} // namespace

std::string deviceNodeOf(const BlockDevice& device)
{
    const auto named = ueventValue(device.directory / "uevent", "DEVNAME");
    if (named && isPlainRelativePath(*named))
        return *named;
    return isPlainRelativePath(device.kernelName) ? device.kernelName : std::string();
}

SysfsBlockDevices::SysfsBlockDevices(fs::path sys)
    : sys_(std::move(sys))
    , normalSys_(fs::absolute(sys_).lexically_normal())
{
}

// The link in <sys>/dev/block is taken as text: sysfs's own folders hold no
// further links, and one leading outside <sys> names no device.
std::optional<BlockDevice> SysfsBlockDevices::find(dev_t device)
{
    const auto number = deviceNumberText(device);
    if (!listedDevices().contains(number))
        return std::nullopt;
    std::error_code error;
    const auto link = normalSys_ / "dev/block" / number;
    const auto target = fs::read_symlink(link, error);
    if (error)
        return std::nullopt;
    auto directory = (link.parent_path() / target).lexically_normal();
    if (!isWithin(directory, normalSys_))
        return std::nullopt;

    BlockDevice found;
    found.kernelName = directory.filename().string();
    // A partition's folder is inside its disk's.
    const bool partition = fs::exists(directory / "partition", error);
    const auto disk = partition ? directory.parent_path() : directory;
    found.diskName = disk.filename().string();
    found.removable = isRemovableDisk(disk);
    found.directory = std::move(directory);
    return found;
}

// Listed once: a table may name thousands of numbers that sysfs does not
// know, and one listing costs less than a system call for each.
const std::unordered_set<std::string>& SysfsBlockDevices::listedDevices()
{
    if (listedDevices_)
        return *listedDevices_;
    std::error_code error;
    fs::directory_iterator entry(sys_ / "dev/block", error);
    if (error)
        throw SystemFailure(
            error.value(), std::to_string(error.value()), error.message() + " (no sysfs at " + sys_.string() + ")");
    listedDevices_.emplace();
    for (const fs::directory_iterator end; !error && entry != end; entry.increment(error))
        listedDevices_->insert(entry->path().filename().string());
    return *listedDevices_;
}

bool SysfsBlockDevices::isRemovableDisk(const fs::path& disk)
{
    const auto [known, added] = removableDisks_.try_emplace(disk.string(), false);
    if (added)
        known->second = firstLineOf(disk / "removable") == "1";
    return known->second;
}

std::optional<dev_t> SysfsBlockDevices::deviceNamed(std::string_view source)
{
    listedDevices();
    static constexpr std::string_view mapperPrefix = "/dev/mapper/";
    static constexpr std::string_view devPrefix = "/dev/";
    const bool mapped = source.starts_with(mapperPrefix);
    if (!mapped && !source.starts_with(devPrefix))
        return std::nullopt;
    const auto name = source.substr(mapped ? mapperPrefix.size() : devPrefix.size());
    if (!isPlainName(name))
        return std::nullopt;
    if (!mapped)
        return kernelDevice(name);
    const auto& names = mapperNames();
    const auto found = names.find(std::string(name));
    return found != names.end() ? std::optional(found->second) : std::nullopt;
}

std::optional<dev_t> SysfsBlockDevices::kernelDevice(std::string_view kernelName) const
{
    const auto number = firstLineOf(sys_ / "class/block" / kernelName / "dev");
    return number ? parseDeviceNumber(*number) : std::nullopt;
}

// Built at the first /dev/mapper source, from the name under each dm-N device.
const std::unordered_map<std::string, dev_t>& SysfsBlockDevices::mapperNames()
{
    if (mapperNames_)
        return *mapperNames_;
    mapperNames_.emplace();
    std::error_code error;
    for (fs::directory_iterator entry(sys_ / "class/block", error), end; !error && entry != end;
        entry.increment(error)) {
        const auto kernelName = entry->path().filename().string();
        if (!kernelName.starts_with("dm-"))
            continue;
        const auto name = firstLineOf(entry->path() / "dm/name");
        const auto number = kernelDevice(kernelName);
        if (name && number)
            mapperNames_->emplace(*name, *number);
    }
    return *mapperNames_;
}

} // namespace velquarin
