/*
 * Checks how the text of a volume identifier becomes a 32-bit serial, by running one parameterised
 * test over three tables: identifiers that parse, empty ones, and malformed ones that must give no
 * value. The filesystem type decides the form that is accepted: XXXX-XXXX for the FAT family,
 * sixteen hex digits for NTFS, and a UUID for the other types.
 */
#include "drives/linux/VolumeIdentifier.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>

namespace velquarin {
namespace {

struct IdentifierCase {
    const char* fsType;
    const char* identifier;
    // No value means that the identifier gives no serial, which is not the same as the serial 0.
    std::optional<std::uint32_t> serial;
};

// googletest finds this function through the namespace of the type and uses it to show a case.
void PrintTo(const IdentifierCase& identifier, std::ostream* out)
{
    *out << (*identifier.fsType ? identifier.fsType : "(no type)") << " \"" << identifier.identifier << "\"";
}

class SerialFromIdentifier : public ::testing::TestWithParam<IdentifierCase> {};

TEST_P(SerialFromIdentifier, GivesTheSerialOrNothing)
{
    const auto& param = GetParam();
    EXPECT_EQ(serialFromIdentifier(param.fsType, param.identifier), param.serial)
        << param.fsType << " \"" << param.identifier << "\"";
}

// FAT keeps all eight digits, NTFS the low 32 bits (0123456789ABCDEF gives 89ABCDEF), and a UUID
// its first eight digits (d1b6f0a2-... gives D1B6F0A2). Upper and lower case count alike, and an
// empty type is read as a UUID.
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

// Near misses: a missing or moved dash, a digit too few or too many, a sign that common number
// parsers would accept, and the valid form of another family. A wrong last digit spoils a UUID
// although only its first eight digits make the serial, so the whole text has to be checked.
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

} // namespace
} // namespace velquarin
