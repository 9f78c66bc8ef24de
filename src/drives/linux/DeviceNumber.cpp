/*
 * Converts between dev_t and its "MAJOR:MINOR" text, such as "8:1".
 */
#include "drives/linux/DeviceNumber.h"

#include <charconv>
#include <sys/sysmacros.h>

namespace velquarin {

std::optional<dev_t> parseDeviceNumber(std::string_view text)
{
    unsigned int majorNumber = 0;
    unsigned int minorNumber = 0;
    const char* const end = text.data() + text.size();
    const auto [colon, majorError] = std::from_chars(text.data(), end, majorNumber);
    if (majorError != std::errc() || colon == end || *colon != ':')
        return std::nullopt;
    // In "8:" the minor part is empty and from_chars reports an error; in "8:1x" it stops at the
    // x, so last is not end. Overflow is an error too.
    const auto [last, minorError] = std::from_chars(colon + 1, end, minorNumber);
    if (minorError != std::errc() || last != end)
        return std::nullopt;
    return makedev(majorNumber, minorNumber);
}

std::string deviceNumberText(dev_t device)
{
    return std::to_string(major(device)) + ":" + std::to_string(minor(device));
}

} // namespace velquarin
