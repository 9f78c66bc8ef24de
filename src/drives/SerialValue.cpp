#include "drives/SerialValue.h"

#include <cstdio>

namespace velquarin {

std::string serialText(SerialValue value)
{
    // Integer conversions take nothing from the locale: no grouping, no padding.
    return value ? std::to_string(*value) : std::string();
}

std::string serialHexText(SerialValue value)
{
    if (!value)
        return {};
    const auto bits = static_cast<std::uint32_t>(*value);
    char text[sizeof "89AB-CDEF"];
    std::snprintf(
        text, sizeof text, "%04X-%04X", static_cast<unsigned>(bits >> 16), static_cast<unsigned>(bits & 0xFFFF));
    return text;
}

} // namespace velquarin
