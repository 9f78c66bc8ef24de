#include "drives/linux/DeviceNumber.h"
#include "drives/linux/SafePath.h"
#include "drives/linux/UdevDatabase.h"
#include "drives/linux/VolumeIdentifier.h"

#include <gtest/gtest.h>
#include <sys/sysmacros.h>

namespace velquarin {
namespace {

struct IdentifierCase {
    const char* fsType;
    const char* identifier;
    std::optional<std::uint32_t> serial;
};

class SerialFromIdentifier : public ::testing::TestWithParam<IdentifierCase> {};

TEST_P(SerialFromIdentifier, GivesTheSerialOrNothing)
{
    const auto& param = GetParam();
    EXPECT_EQ(serialFromIdentifier(param.fsType, param.identifier), param.serial)
        << param.fsType << " \"" << param.identifier << "\"";
}

INSTANTIATE_TEST_SUITE_P(WellFormed, SerialFromIdentifier,
    ::testing::Values(IdentifierCase{"vfat", "1A2B-3C4D", 0x1A2B3C4Du},
        IdentifierCase{"vfat", "1a2b-3c4d", 0x1A2B3C4Du}, IdentifierCase{"msdos", "0000-0001", 1u},
        IdentifierCase{"fat", "FFFF-FFFF", 0xFFFFFFFFu}, IdentifierCase{"exfat", "ABCD-1234", 0xABCD1234u},
        IdentifierCase{"ntfs", "0123456789ABCDEF", 0x89ABCDEFu},
        IdentifierCase{"ntfs3", "00000000deadbeef", 0xDEADBEEFu},
        IdentifierCase{"ext4", "d1b6f0a2-1c3e-4f5a-9b7c-0123456789ab", 0xD1B6F0A2u},
        IdentifierCase{"xfs", "7FFFFFFF-0000-0000-0000-000000000000", 0x7FFFFFFFu},
        IdentifierCase{"", "80000000-aaaa-bbbb-cccc-dddddddddddd", 0x80000000u}));

// A FAT or NTFS volume whose volume ID is zero comes without an identifier.
INSTANTIATE_TEST_SUITE_P(WithoutIdentifier, SerialFromIdentifier,
    ::testing::Values(IdentifierCase{"vfat", "", 0u}, IdentifierCase{"msdos", "", 0u}, IdentifierCase{"fat", "", 0u},
        IdentifierCase{"exfat", "", 0u}, IdentifierCase{"ntfs", "", 0u}, IdentifierCase{"ntfs3", "", 0u},
        IdentifierCase{"ext4", "", std::nullopt}, IdentifierCase{"", "", std::nullopt},
        IdentifierCase{"fuseblk", "", std::nullopt}));

INSTANTIATE_TEST_SUITE_P(Malformed, SerialFromIdentifier,
    ::testing::Values(IdentifierCase{"vfat", "1A2B3C4D", std::nullopt},
        IdentifierCase{"vfat", "1A2B-3C4", std::nullopt}, IdentifierCase{"vfat", "1A2B-3C4D0", std::nullopt},
        IdentifierCase{"vfat", "1A2G-3C4D", std::nullopt}, IdentifierCase{"vfat", "+A2B-3C4D", std::nullopt},
        IdentifierCase{"vfat", "d1b6f0a2-1c3e-4f5a-9b7c-0123456789ab", std::nullopt},
        IdentifierCase{"exfat", "1A2B 3C4D", std::nullopt}, IdentifierCase{"ntfs", "0123456789ABCDE", std::nullopt},
        IdentifierCase{"ntfs", "0123456789ABCDEF0", std::nullopt},
        IdentifierCase{"ntfs", "0123456789ABCDEX", std::nullopt}, IdentifierCase{"ntfs3", "1A2B-3C4D", std::nullopt},
        IdentifierCase{"ext4", "1A2B-3C4D", std::nullopt},
        IdentifierCase{"ext4", "d1b6f0a21c3e4f5a9b7c0123456789ab", std::nullopt},
        IdentifierCase{"ext4", "d1b6f0a2-1c3e-4f5a-9b7c-0123456789a", std::nullopt},
        IdentifierCase{"ext4", "d1b6f0a2-1c3e4-f5a-9b7c-0123456789ab", std::nullopt},
        IdentifierCase{"ext4", "z1b6f0a2-1c3e-4f5a-9b7c-0123456789ab", std::nullopt},
        IdentifierCase{"ext4", "d1b6f0a2-1c3e-4f5a-9b7c-0123456789aZ", std::nullopt},
        IdentifierCase{"btrfs", "-1b6f0a2-1c3e-4f5a-9b7c-0123456789ab", std::nullopt}));

TEST(SafePath, PlainNamesOnly)
{
    for (const char* good : {"sda1", "dm-0", "vg-root", ".hidden", "a..b"})
        EXPECT_TRUE(isPlainName(good)) << good;
    for (const char* bad : {"", ".", "..", "a/b", "/", "../x"})
        EXPECT_FALSE(isPlainName(bad)) << bad;
    EXPECT_FALSE(isPlainName(std::string_view("sd\0a", 4)));
}

TEST(SafePath, RelativePathsOfPlainNames)
{
    for (const char* good : {"sda1", "cciss/c0d0", "a/b/c"})
        EXPECT_TRUE(isPlainRelativePath(good)) << good;
    for (const char* bad : {"", "/sda", "sda/", "a//b", "../sda", "a/../b", "a/./b", ".", ".."})
        EXPECT_FALSE(isPlainRelativePath(bad)) << bad;
}

TEST(DeviceNumber, TakesMajorColonMinorAndNothingElse)
{
    EXPECT_EQ(parseDeviceNumber("8:1"), makedev(8, 1));
    EXPECT_EQ(parseDeviceNumber("259:0"), makedev(259, 0));
    EXPECT_EQ(parseDeviceNumber("4294967295:4294967295"), makedev(4294967295u, 4294967295u));
    for (const char* bad : {"", ":", "8:", ":1", "8", "8:1\n", " 8:1", "8:1 ", "-8:1", "8:-1", "+8:1", "8:+1", "8::1",
             "8:1:2", "4294967296:0", "0:4294967296", "0x8:1", "8;1"})
        EXPECT_EQ(parseDeviceNumber(bad), std::nullopt) << bad;
}

TEST(DeviceNumber, TextIsWhatTheParserTakes)
{
    EXPECT_EQ(deviceNumberText(makedev(8, 17)), "8:17");
    EXPECT_EQ(deviceNumberText(makedev(4294967295u, 4294967295u)), "4294967295:4294967295");
}

// The system's udev database, however the path is spelt, is read through
// libudev; any other root through its files.
TEST(UdevRoot, SystemRootHoweverSpelt)
{
    for (const char* system : {"/run/udev", "/run/udev/", "/run//udev", "/run/udev/.", "/run/../run/udev/"})
        EXPECT_TRUE(isSystemUdevRoot(system)) << system;
    for (const char* other : {"/run/udevx", "/run", "run/udev", "/tmp/run/udev", "/run/udev/data", ""})
        EXPECT_FALSE(isSystemUdevRoot(other)) << other;
}

} // namespace
} // namespace velquarin
