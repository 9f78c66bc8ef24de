#include "drives/linux/SysfsBlockDevices.h"

#include "drives/linux/SafePath.h"
#include "drives/linux/SmallFile.h"

#include <algorithm>
#include <charconv>
#include <sys/sysmacros.h>
#include <system_error>

namespace velquarin {
namespace {

namespace fs = std::filesystem;

// "MAJOR:MINOR", as sysfs "dev" files hold it.
std::optional<dev_t> parseDeviceNumber(std::string_view text)
{
    unsigned int majorNumber = 0;
    unsigned int minorNumber = 0;
    const char* end = text.data() + text.size();
    auto [at, error] = std::from_chars(text.data(), end, majorNumber);
    if (error != std::errc() || at == end || *at != ':')
        return std::nullopt;
    auto [last, minorError] = std::from_chars(at + 1, end, minorNumber);
    if (minorError != std::errc() || last != end || last == at + 1)
        return std::nullopt;
    return makedev(majorNumber, minorNumber);
}

bool isWithin(const fs::path& path, const fs::path& root)
{
    const auto [rootEnd, pathAt] = std::mismatch(root.begin(), root.end(), path.begin(), path.end());
    return rootEnd == root.end();
}

} // namespace

SysfsBlockDevices::SysfsBlockDevices(fs::path sys)
    : sys_(std::move(sys))
{
    std::error_code error;
    canonicalSys_ = fs::canonical(sys_, error);
}

std::optional<BlockDevice> SysfsBlockDevices::find(dev_t device) const
{
    if (canonicalSys_.empty())
        return std::nullopt;
    const auto link = sys_ / "dev/block" / (std::to_string(major(device)) + ":" + std::to_string(minor(device)));
    std::error_code error;
    const auto directory = fs::canonical(link, error);
    if (error || !isWithin(directory, canonicalSys_))
        return std::nullopt;

    BlockDevice found;
    found.kernelName = directory.filename().string();
    const auto deviceName = keyedValueIn(directory / "uevent", "", "DEVNAME");
    found.deviceName = deviceName && isPlainRelativePath(*deviceName) ? *deviceName : found.kernelName;
    if (!isPlainRelativePath(found.deviceName))
        found.deviceName.clear();
    const auto wholeDisk = fs::exists(directory / "partition", error) ? directory.parent_path() : directory;
    found.removable = firstLineOf(wholeDisk / "removable") == "1";
    return found;
}

std::optional<dev_t> SysfsBlockDevices::deviceNamed(std::string_view source)
{
    static constexpr std::string_view mapperPrefix = "/dev/mapper/";
    static constexpr std::string_view devPrefix = "/dev/";
    if (source.starts_with(mapperPrefix)) {
        const auto name = source.substr(mapperPrefix.size());
        if (!isPlainName(name))
            return std::nullopt;
        const auto& names = mapperNames();
        const auto found = names.find(std::string(name));
        if (found == names.end())
            return std::nullopt;
        return found->second;
    }
    if (source.starts_with(devPrefix)) {
        const auto name = source.substr(devPrefix.size());
        if (!isPlainName(name))
            return std::nullopt;
        return kernelDevice(name);
    }
    return std::nullopt;
}

std::optional<dev_t> SysfsBlockDevices::kernelDevice(std::string_view kernelName) const
{
    const auto number = firstLineOf(sys_ / "class/block" / kernelName / "dev");
    return number ? parseDeviceNumber(*number) : std::nullopt;
}

// Device-mapper names are listed under each dm-N device; the map is built once,
// at the first /dev/mapper source.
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
