#include "drives/DriveSerialLookup.h"
#include "drives/win32/FileSystemObjectService.h"
#include "platform/SystemFailure.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>

// Wine's own scripting runtime, in prefixes prepared by wine-run.sh as
// tests/windows/CMakeLists.txt says: C and D get the serial numbers below.
namespace velquarin {
namespace {

constexpr std::int32_t cSerial = 0x1234ABCD;
// At or above 2^31: the runtime reports it negative.
constexpr auto dSerial = static_cast<std::int32_t>(0x89ABCDEFu);

std::map<std::string, std::int32_t> kindsByLetter()
{
    const auto service = createFileSystemObjectService();
    const auto drives = service->Drives();
    std::map<std::string, std::int32_t> kinds;
    // An empty result from next() ends the list.
    while (const auto drive = drives->next())
        kinds[drive->DriveLetter()] = drive->DriveType();
    return kinds;
}

DriveSerialLookup fileSystemObjectLookup()
{
    return DriveSerialLookup(createFileSystemObjectService);
}

TEST(WineFixedCAndD, LookupGivesBothSerialNumbersAsTheRuntimeReportsThem)
{
    EXPECT_EQ(dSerial, -1985229329);
    // The first parentheses build a lookup, the second run it. Each call here starts from a new
    // lookup.
    EXPECT_EQ(fileSystemObjectLookup()(), (SerialPair{cSerial, dSerial}));
    // Nothing is kept between lookups.
    EXPECT_EQ(fileSystemObjectLookup()(), (SerialPair{cSerial, dSerial}));
}

TEST(WineFixedCAndD, DrivesListsEveryDriveOnceWithItsKind)
{
    const auto kinds = kindsByLetter();
    // at() throws for a letter that is not listed, so a missing drive fails the test too.
    EXPECT_EQ(kinds.at("C"), FixedDrive);
    EXPECT_EQ(kinds.at("D"), FixedDrive);
    EXPECT_TRUE(kinds.count("Z")) << "Wine's drive of the Unix root";
    for (const auto& [letter, kind] : kinds)
        EXPECT_EQ(letter.size(), 1u) << letter;
}

TEST(WineFixedCAndD, GetDriveOfAMissingLetterFailsWithTheRuntimesErrorNumber)
{
    const auto service = createFileSystemObjectService();
    EXPECT_EQ(service->GetDrive("C")->SerialNumber(), cSerial);
    try {
        service->GetDrive("Q");
        FAIL() << "drive Q does not exist";
    } catch (const SystemFailure& error) {
        EXPECT_EQ(error.number(), 0x800A0044);
        EXPECT_EQ(error.numberText(), "0x800A0044 (68)");
        EXPECT_EQ(error.description(), "Device unavailable");
    }
}

TEST(WineOpticalD, OpticalDIsLeftEmpty)
{
    EXPECT_EQ(kindsByLetter().at("D"), OpticalDrive);
    // D is listed here, yet its serial stays empty, unlike the next suite, where D is not listed
    // at all.
    EXPECT_EQ(fileSystemObjectLookup()(), (SerialPair{cSerial, std::nullopt}));
}

TEST(WineNoD, MissingDIsLeftEmptyWithoutFailure)
{
    EXPECT_EQ(kindsByLetter().count("D"), 0u);
    EXPECT_EQ(fileSystemObjectLookup()(), (SerialPair{cSerial, std::nullopt}));
}

TEST(WineNoScriptingRuntime, CreatingTheServiceFailsWithTheSystemsDescription)
{
    try {
        fileSystemObjectLookup()();
        FAIL() << "the scripting runtime is disabled";
    } catch (const SystemFailure& error) {
        EXPECT_EQ(error.number(), 0x80070005);
        EXPECT_EQ(error.numberText(), "0x80070005");
        EXPECT_FALSE(error.description().empty());
        EXPECT_NE(error.description(), "Unknown error");
        EXPECT_EQ(error.what(), "Error 0x80070005: " + error.description());
    }
}

} // namespace
} // namespace velquarin
