#pragma once

#include "drives/DriveInfoService.h"
#include "drives/SerialValue.h"
#include "platform/SystemFailure.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace velquarin::tool {

// One drive as the service reports it. The serial number is empty when it was
// not asked for, or when asking failed: then serialError says why.
struct DriveRow {
    std::string letter;
    std::int32_t kind = UnknownDrive;
    SerialValue serial;
    std::optional<SystemFailure> serialError;
    // One value per column of the platform's DriveDetails; empty where the
    // drive has none (no serial number read, so none came from anywhere).
    std::vector<std::optional<std::string>> details;
};

// More columns a platform's own service can give about its drives, beyond the
// shared interface.
class DriveDetails {
public:
    struct Column {
        std::string heading; // in the table
        std::string key; // in JSON
        // The values are names of the program's own, which the table writes as
        // one word each, as it does the kind, for awk and for /f.
        bool names = false;
    };

    virtual ~DriveDetails() = default;

    virtual const std::vector<Column>& columns() const = 0;
    // One value per column for a listed drive, after its serial number was
    // asked for, if it was.
    virtual std::vector<std::optional<std::string>> valuesOf(const DriveRow& row) = 0;
};

struct ListingRequest {
    // Ask every drive for its serial number, not only fixed ones.
    bool allSerials = false;
    // Only the drives of this letter.
    std::optional<std::string> letter;
};

// Walks the service's drives in its order. Serial numbers are asked for only
// where the request says so: by default of fixed drives alone, so that a dead
// network share or an empty optical drive is never touched; drives of another
// letter than the one asked for are not even asked for their kind. A drive
// whose serial number cannot be read keeps its row, with the failure, and the
// walk goes on; any other failure of the service ends it.
std::vector<DriveRow> listDrives(DriveInfoService& service, const ListingRequest& request, DriveDetails* details);

// Whether any row's serial number could not be read.
bool anySerialFailed(const std::vector<DriveRow>& rows);

// What the window's field for these rows' letter shows, as with a letter
// reported twice (keepLastDrivesSerial); else nothing.
// Where the window would have failed (a serial number that could not be
// read), throws that failure.
SerialValue shownSerial(const std::vector<DriveRow>& rows);

} // namespace velquarin::tool
