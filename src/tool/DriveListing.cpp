#include "tool/DriveListing.h"

#include <algorithm>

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

bool anySerialFailed(const std::vector<DriveRecord>& records)
{
    return std::any_of(
        records.begin(), records.end(), [](const DriveRecord& record) { return record.serialError.has_value(); });
}

SerialValue shownSerial(const std::vector<DriveRecord>& records)
{
    SerialValue shown;
    for (const auto& record : records) {
        if (record.serialError)
            throw *record.serialError;
        keepLastDrivesSerial(shown, record.serial);
    }
    return shown;
}

} // namespace velquarin::tool
