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

} // namespace velquarin
