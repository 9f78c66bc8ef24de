// parseDeviceNumber against a plain reading of "MAJOR:MINOR": it takes exactly
// two runs of decimal digits around one colon, each number within 32 bits, and
// gives back those numbers.
#include "drives/linux/DeviceNumber.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string_view>
#include <sys/sysmacros.h>

namespace {

// The value of a non-empty run of decimal digits, or nothing past 32 bits.
std::optional<std::uint64_t> decimal(std::string_view digits)
{
    if (digits.empty())
        return std::nullopt;
    std::uint64_t value = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
        if (value > UINT32_MAX)
            return std::nullopt;
    }
    return value;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto parsed = velquarin::parseDeviceNumber(text);

    const auto colon = text.find(':');
    std::optional<std::uint64_t> majorNumber;
    std::optional<std::uint64_t> minorNumber;
    if (colon != std::string_view::npos) {
        majorNumber = decimal(text.substr(0, colon));
        minorNumber = decimal(text.substr(colon + 1));
    }
    const bool wellFormed = majorNumber && minorNumber;
    if (parsed.has_value() != wellFormed)
        std::abort();
    if (parsed && (major(*parsed) != *majorNumber || minor(*parsed) != *minorNumber))
        std::abort();
    return 0;
}
