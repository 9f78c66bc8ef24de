#include "drives/linux/VolumeIdentifier.h"

#include "drives/linux/IsOneOf.h"

#include <algorithm>
#include <array>
#include <charconv>

namespace velquarin {
namespace {

bool isHexDigits(std::string_view text)
{
    return std::all_of(text.begin(), text.end(),
        [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); });
}

// At most 8 hex digits, already checked.
std::uint32_t hexValue(std::string_view digits)
{
    // The result of from_chars is not looked at: eight checked digits always fit in 32 bits.
    std::uint32_t value = 0;
    std::from_chars(digits.data(), digits.data() + digits.size(), value, 16);
    return value;
}

std::optional<std::uint32_t> fatVolumeId(std::string_view id)
{
    if (id.size() != 9 || id[4] != '-')
        return std::nullopt;
    const auto high = id.substr(0, 4);
    const auto low = id.substr(5, 4);
    if (!isHexDigits(high) || !isHexDigits(low))
        return std::nullopt;
    // "1A2B-3C4D" gives 0x1A2B3C4D.
    return hexValue(high) << 16 | hexValue(low);
}

std::optional<std::uint32_t> ntfsSerialLow(std::string_view id)
{
    if (id.size() != 16 || !isHexDigits(id))
        return std::nullopt;
    // The last eight digits are the low half: "0123456789ABCDEF" gives 0x89ABCDEF.
    return hexValue(id.substr(8));
}

std::optional<std::uint32_t> uuidFirstWord(std::string_view id)
{
    static constexpr std::array<std::size_t, 5> groupLengths{8, 4, 4, 4, 12};
    if (id.size() != 36)
        return std::nullopt;
    std::size_t at = 0;
    // Groups start at 0, 9, 14, 19 and 24, and the character before each but the first must be
    // '-'. The length check above keeps every index in range.
    for (const auto length : groupLengths) {
        if (at > 0 && id[at - 1] != '-')
            return std::nullopt;
        if (!isHexDigits(id.substr(at, length)))
            return std::nullopt;
        at += length + 1;
    }
    return hexValue(id.substr(0, 8));
}

} // namespace

std::optional<std::uint32_t> serialFromIdentifier(std::string_view fsType, std::string_view identifier)
{
    const bool fat = isOneOf(fsType, {"vfat", "msdos", "fat", "exfat"});
    const bool ntfs = isOneOf(fsType, {"ntfs", "ntfs3"});
    // This must come before the parsers, which refuse empty text by its length.
    if ((fat || ntfs) && identifier.empty())
        return 0;
    if (fat)
        return fatVolumeId(identifier);
    if (ntfs)
        return ntfsSerialLow(identifier);
    return uuidFirstWord(identifier);
}

} // namespace velquarin
