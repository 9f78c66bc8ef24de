#include "tool/DriveListing.h"

#include <algorithm>

namespace velquarin::tool {

std::vector<DriveRow> listDrives(DriveInfoService& service, const ListingRequest& request, DriveDetails* details)
{
    std::vector<DriveRow> rows;
    const auto drives = service.Drives();
    while (const auto drive = drives->next()) {
        DriveRow row;
        row.letter = drive->DriveLetter();
        if (request.letter && row.letter != *request.letter)
            continue;
        row.kind = drive->DriveType();
        if (request.allSerials || row.kind == FixedDrive) {
            try {
                row.serial = drive->SerialNumber();
            } catch (const SystemFailure& error) {
                row.serialError = error;
            }
        }
        if (details)
            row.details = details->valuesOf(row);
        rows.push_back(std::move(row));
    }
    return rows;
}

bool anySerialFailed(const std::vector<DriveRow>& rows)
{
    return std::any_of(rows.begin(), rows.end(), [](const DriveRow& row) { return row.serialError.has_value(); });
}

SerialValue shownSerial(const std::vector<DriveRow>& rows)
{
    SerialValue shown;
    for (const auto& row : rows) {
        if (row.serialError)
            throw *row.serialError;
        keepLastDrivesSerial(shown, row.serial);
    }
    return shown;
}

} // namespace velquarin::tool
