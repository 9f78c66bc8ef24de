/*
 * Pins down the two texts made from a serial, signed decimal and grouped hexadecimal, with no
 * serial giving empty text in both.
 */
#include "drives/SerialValue.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <utility>

namespace velquarin {
namespace {

TEST(SerialText, IsSignedDecimalDigitsOnly)
{
    // The last case is a bit pattern above the signed range: 0xDEADBEEF is 3735928559, and less
    // 2^32 that is -559038737.
    const std::pair<SerialValue, const char*> cases[] = {
        {std::nullopt, ""},
        {0, "0"},
        {-1, "-1"},
        {7, "7"},
        {1234567890, "1234567890"},
        {std::numeric_limits<std::int32_t>::max(), "2147483647"},
        {std::numeric_limits<std::int32_t>::min(), "-2147483648"},
        {static_cast<std::int32_t>(0xDEADBEEFU), "-559038737"},
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(serialText(value), text) << "for " << (value ? std::to_string(*value) : "empty");
}

TEST(SerialHexText, IsTheFormWindowsToolsPrint)
{
    // Negative values show their two's complement bits, so -1985229329 plus 2^32 gives 0x89ABCDEF;
    // small ones are padded to eight digits.
    const std::pair<SerialValue, const char*> cases[] = {
        {std::nullopt, ""},
        {0, "0000-0000"},
        {1, "0000-0001"},
        {-1, "FFFF-FFFF"},
        {-1985229329, "89AB-CDEF"},
        {0x1234ABCD, "1234-ABCD"},
        {std::numeric_limits<std::int32_t>::min(), "8000-0000"},
        {std::numeric_limits<std::int32_t>::max(), "7FFF-FFFF"},
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(serialHexText(value), text) << "for " << (value ? std::to_string(*value) : "empty");
}

} // namespace
} // namespace velquarin
