/*
 * Pins the text form of device numbers, decimal major and minor with a colon, in both directions:
 * what the parser accepts and what the writer produces.
 */
#include "drives/linux/DeviceNumber.h"

#include <gtest/gtest.h>
#include <sys/sysmacros.h>

namespace velquarin {
namespace {

TEST(DeviceNumber, TakesMajorColonMinorAndNothingElse)
{
    EXPECT_EQ(parseDeviceNumber("8:1"), makedev(8, 1));
    EXPECT_EQ(parseDeviceNumber("259:0"), makedev(259, 0));
    // The largest value that fits 32 bits on each side; 4294967296 below is one too many and must
    // be rejected, not wrapped to 0.
    EXPECT_EQ(parseDeviceNumber("4294967295:4294967295"), makedev(4294967295u, 4294967295u));
    for (const char* bad : {"", ":", "8:", ":1", "8", "8:1\n", " 8:1", "8:1 ", "-8:1", "8:-1", "+8:1", "8:+1", "8::1",
             "8:1:2", "4294967296:0", "0:4294967296", "0x8:1", "8;1"})
        EXPECT_EQ(parseDeviceNumber(bad), std::nullopt) << bad;
}

// Uses the same extreme pair as the parser test, so neither direction may cut off high bits.
TEST(DeviceNumber, TextIsWhatTheParserTakes)
{
    EXPECT_EQ(deviceNumberText(makedev(8, 17)), "8:17");
    EXPECT_EQ(deviceNumberText(makedev(4294967295u, 4294967295u)), "4294967295:4294967295");
}

} // namespace
} // namespace velquarin
