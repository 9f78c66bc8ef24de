#include "drives/DriveSerialLookup.h"

#include <string_view>
#include <utility>

namespace velquarin {
namespace {

// Both reads always happen, whatever the first one gives: the service sees the
// same calls for every drive.
bool isFixedDriveLettered(Drive& drive, std::string_view letter)
{
    const bool fixed = drive.DriveType() == FixedDrive;
    const bool lettered = drive.DriveLetter() == letter;
    return fixed && lettered;
}

// The number comes from the drive that GetDrive gives for the letter, read
// once more, not from the collection's drive at hand: those calls (the letter,
// GetDrive, SerialNumber) are what every service is asked for a matching
// drive, the same sequence on each platform, which the tests hold it to.
std::int32_t serialNumberOf(DriveInfoService& service, Drive& drive)
{
    const auto named = service.GetDrive(drive.DriveLetter());
    return named->SerialNumber();
}

} // namespace

DriveSerialLookup::DriveSerialLookup(DriveInfoServiceFactory createService)
    : createService_(std::move(createService))
{
}

SerialPair DriveSerialLookup::operator()() const
{
    SerialPair serials;
    const auto service = createService_();
    const auto drives = service->Drives();
    // No early stop: every drive is asked, so a letter reported twice shows its last drive's number.
    while (const auto drive = drives->next()) {
        if (isFixedDriveLettered(*drive, "C"))
            keepLastDrivesSerial(serials.c, serialNumberOf(*service, *drive));
        if (isFixedDriveLettered(*drive, "D"))
            keepLastDrivesSerial(serials.d, serialNumberOf(*service, *drive));
    }
    return serials;
}

} // namespace velquarin
