#include "FakeDriveService.h"
#include "NamedCase.h"

#include "drives/DriveSerialLookup.h"
#include "platform/SystemFailure.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <ostream>
#include <string>
#include <vector>

namespace velquarin {
namespace {

using test::FakeDriveEntry;
using test::FakeDriveSystem;

TEST(DriveSerialLookup, AsksEachDriveTwiceAndOnlyMatchesForTheirSerial)
{
    // The optical D comes before the fixed one, so the walk has to pass over serial 44 and still
    // reach 22. The expected log has type and letter both read in each check, even where the type
    // already rules the drive out, as for #2.
    FakeDriveSystem system(
        {{FixedDrive, "C", 11}, {FixedDrive, "E", 33}, {OpticalDrive, "D", 44}, {FixedDrive, "D", 22}});

    const SerialPair serials = DriveSerialLookup(system.factory())();

    EXPECT_EQ(serials, (SerialPair{11, 22}));
    // One line per drive, as the walk goes.
    // clang-format off
    const std::vector<std::string> expected{
        "create", "Drives",
        "next", "DriveType #0", "DriveLetter #0", "DriveLetter #0", "GetDrive C", "SerialNumber C:", "release C:",
                "DriveType #0", "DriveLetter #0", "release #0",
        "next", "DriveType #1", "DriveLetter #1", "DriveType #1", "DriveLetter #1", "release #1",
        "next", "DriveType #2", "DriveLetter #2", "DriveType #2", "DriveLetter #2", "release #2",
        "next", "DriveType #3", "DriveLetter #3",
                "DriveType #3", "DriveLetter #3", "DriveLetter #3", "GetDrive D", "SerialNumber D:", "release D:",
                "release #3",
        "next", "release Drives", "release service",
    };
    // clang-format on
    EXPECT_EQ(system.events(), expected);
    EXPECT_EQ(system.liveHandles(), 0);
}

struct LookupCase : test::NamedCase {
    std::vector<FakeDriveEntry> drives;
    // An empty member means no matching fixed drive, which differs from a serial of 0.
    SerialPair expected;
};

class DriveSerialLookupCases : public ::testing::TestWithParam<LookupCase> {};

TEST_P(DriveSerialLookupCases, GivesThePairAndReleasesEverything)
{
    FakeDriveSystem system(GetParam().drives);

    EXPECT_EQ(DriveSerialLookup(system.factory())(), GetParam().expected);
    EXPECT_EQ(system.liveHandles(), 0);
}

INSTANTIATE_TEST_SUITE_P(Drives, DriveSerialLookupCases,
    ::testing::Values(LookupCase{"NoDrivesAtAll", {}, {}},
        LookupCase{"FixedCAndOpticalD", {{FixedDrive, "C", 7}, {OpticalDrive, "D", 8}}, {7, {}}},
        LookupCase{"NetworkCAndRamDiskD", {{NetworkDrive, "C", 7}, {RamDisk, "D", 8}}, {}},
        LookupCase{"RemovableAndUnknownKinds", {{RemovableDrive, "C", 7}, {UnknownDrive, "D", 8}}, {}},
        LookupCase{"LowerCaseLetterDoesNotMatch", {{FixedDrive, "c", 7}, {FixedDrive, "d", 8}}, {}},
        LookupCase{"LetterWithColonDoesNotMatch", {{FixedDrive, "C:", 7}, {FixedDrive, "D:\\", 8}}, {}},
        LookupCase{"OtherLettersIgnored", {{FixedDrive, "E", 5}, {FixedDrive, "F", 6}, {FixedDrive, "D", 8}}, {{}, 8}},
        LookupCase{"LastMatchWins", {{FixedDrive, "C", 1}, {FixedDrive, "D", 3}, {FixedDrive, "C", 2}}, {2, 3}},
        LookupCase{"LaterNonFixedDuplicateKeepsMatch", {{FixedDrive, "C", 1}, {RemovableDrive, "C", 2}}, {1, {}}},
        LookupCase{"ZeroIsASerial", {{FixedDrive, "C", 0}, {FixedDrive, "D", 0}}, {0, 0}},
        LookupCase{"NegativeSerialsStayNegative", {{FixedDrive, "C", INT_MIN}, {FixedDrive, "D", -1}}, {INT_MIN, -1}},
        LookupCase{"DBeforeC", {{FixedDrive, "D", 4}, {FixedDrive, "C", 3}}, {3, 4}}),
    test::caseName);

TEST(DriveSerialLookup, AFailureAtAnyCallReleasesEveryHandleAndGivesNoPair)
{
    const std::vector<FakeDriveEntry> drives{{FixedDrive, "C", 11}, {RemovableDrive, "E", 5}, {FixedDrive, "D", 22}};
    FakeDriveSystem clean(drives);
    DriveSerialLookup(clean.factory())();
    ASSERT_GT(clean.calls().size(), 20U);

    for (std::size_t failing = 0; failing < clean.calls().size(); ++failing) {
        SCOPED_TRACE("failing call " + clean.calls()[failing]);
        FakeDriveSystem system(drives);
        system.failAtCall(failing);
        try {
            const SerialPair serials = DriveSerialLookup(system.factory())();
            ADD_FAILURE() << "lookup gave a pair: " << serials.c.value_or(-1) << ", " << serials.d.value_or(-1);
        } catch (const SystemFailure& error) {
            EXPECT_EQ(error.number(), 1000 + static_cast<std::int64_t>(failing));
            EXPECT_EQ(error.description(), "injected at " + clean.calls()[failing]);
        }
        EXPECT_EQ(system.calls().size(), failing + 1) << "the lookup went on after the failure";
        EXPECT_EQ(system.liveHandles(), 0);
    }
}

TEST(DriveSerialLookup, CreatesAServiceObjectForEveryCall)
{
    FakeDriveSystem system({{FixedDrive, "C", 11}});
    const DriveSerialLookup lookup(system.factory());

    lookup();
    lookup();

    EXPECT_EQ(std::count(system.calls().begin(), system.calls().end(), "create"), 2);
    EXPECT_EQ(system.liveHandles(), 0);
}

TEST(DriveSerialLookup, HoldsAtMostOneDriveOfTheWalkAndOneByLetter)
{
    // Keeping the first C from GetDrive open while D is fetched would raise the peak to five.
    FakeDriveSystem system({{FixedDrive, "C", 1}, {FixedDrive, "D", 2}, {FixedDrive, "E", 3}, {FixedDrive, "C", 4}});

    DriveSerialLookup(system.factory())();

    // service + collection + the drive being walked + the drive GetDrive gave
    EXPECT_EQ(system.peakHandles(), 4);
}

} // namespace
} // namespace velquarin
