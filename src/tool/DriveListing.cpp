#include "tool/DriveListing.h"

namespace velquarin::tool {

std::vector<DriveRecord> listDrives(DriveInfoService& service, const DriveRequest& request)
{
    std::vector<DriveRecord> records;
    const auto drives = service.Drives();
    while (const auto drive = drives->next()) {
        DriveRecord record;
        record.letter = drive->DriveLetter();
        if (!request.covers(record.letter))
            continue;
        record.kind = drive->DriveType();
        if (request.asksSerialOf(record.kind)) {
            try {
                record.serial = drive->SerialNumber();
            } catch (const SystemFailure& error) {
                record.serialError = error;
            }
        }
        records.push_back(std::move(record));
    }
    return records;
}

} // namespace velquarin::tool
