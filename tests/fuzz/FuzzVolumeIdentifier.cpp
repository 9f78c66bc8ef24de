// serialFromIdentifier against regular expressions of the three identifier
// shapes. The first byte picks the filesystem type, the rest is the identifier.
#include "drives/linux/VolumeIdentifier.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <regex>
#include <string>
#include <string_view>

namespace {

// "fuseblk", the empty type and "VFAT" belong to neither family below, so they take the UUID rule
// like ext4, btrfs and xfs; "VFAT" holds the comparison to be case-sensitive.
constexpr std::array<std::string_view, 12> types{
    "vfat", "msdos", "fat", "exfat", "ntfs", "ntfs3", "ext4", "btrfs", "xfs", "", "fuseblk", "VFAT"};

std::optional<std::uint32_t> expectedSerial(std::string_view type, const std::string& id)
{
    // Static, so the patterns are compiled once per process and not for each fuzzer input.
    static const std::regex fat("[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}");
    static const std::regex ntfs("[0-9A-Fa-f]{16}");
    static const std::regex uuid("[0-9A-Fa-f]{8}(-[0-9A-Fa-f]{4}){3}-[0-9A-Fa-f]{12}");
    const bool fatFamily = type == "vfat" || type == "msdos" || type == "fat" || type == "exfat";
    const bool ntfsFamily = type == "ntfs" || type == "ntfs3";
    // An empty identifier is serial 0 only for the FAT and NTFS names; for the rest it fails the
    // UUID shape and gives no value.
    if ((fatFamily || ntfsFamily) && id.empty())
        return 0;
    if (fatFamily) {
        if (!std::regex_match(id, fat))
            return std::nullopt;
        // Leaving out the dash joins the halves: "12AB-34CD" becomes 0x12AB34CD.
        return static_cast<std::uint32_t>(std::stoul(id.substr(0, 4) + id.substr(5), nullptr, 16));
    }
    if (ntfsFamily) {
        if (!std::regex_match(id, ntfs))
            return std::nullopt;
        // Only the low half counts: "0123456789ABCDEF" gives 0x89ABCDEF.
        return static_cast<std::uint32_t>(std::stoull(id, nullptr, 16) & 0xFFFFFFFFu);
    }
    if (!std::regex_match(id, uuid))
        return std::nullopt;
    return static_cast<std::uint32_t>(std::stoul(id.substr(0, 8), nullptr, 16));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The type byte has to exist before data[0] is read.
    if (size == 0)
        return 0;
    const auto type = types[data[0] % types.size()];
    const std::string id(reinterpret_cast<const char*>(data + 1), size - 1);
    if (velquarin::serialFromIdentifier(type, id) != expectedSerial(type, id))
        std::abort();
    return 0;
}
