/*
 * Turns a serial number into text, as signed decimal or grouped hex; an empty value gives an empty
 * string.
 */
#include "drives/SerialValue.h"

#include <array>
#include <charconv>

namespace velquarin {

std::string serialText(SerialValue value)
{
    if (!value)
        return {};
    // to_chars is locale-independent: no grouping, no plus sign, no padding.
    std::array<char, 12> digits{};
    const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), *value).ptr;
    return std::string(digits.data(), end);
}

std::string serialHexText(SerialValue value)
{
    if (!value)
        return {};
    static constexpr char hexDigits[] = "0123456789ABCDEF";
    const auto bits = static_cast<std::uint32_t>(*value);
    std::string text = "0000-0000";
    for (int digit = 0; digit < 8; ++digit) {
        // Digits from the fifth on go one place further right, past the hyphen: digit 4 takes bits
        // 15 to 12 to index 5.
        const auto at = static_cast<std::size_t>(digit < 4 ? digit : digit + 1);
        text[at] = hexDigits[(bits >> (28 - 4 * digit)) & 0xF];
    }
    return text;
}

} // namespace velquarin
