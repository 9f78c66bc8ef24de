#pragma once

#include "drives/DriveInfoService.h"
#include "drives/DriveRecord.h"

#include <vector>

namespace velquarin::tool {

// Walks the service's drives in its order, reading serial numbers only where
// the request asks for them; drives of another letter than the one asked for
// are not even asked for their kind. A drive whose serial number cannot be
// read keeps its record, with the failure, and the walk goes on; any other
// failure of the service ends it.
std::vector<DriveRecord> listDrives(DriveInfoService& service, const DriveRequest& request);

// Whether any record's serial number could not be read.
bool anySerialFailed(const std::vector<DriveRecord>& records);

// What the window's field for these records' letter shows, as with a letter
// reported twice (keepLastDrivesSerial); else nothing. Where the window
// would have failed (a serial number that could not be read), throws that
// failure.
SerialValue shownSerial(const std::vector<DriveRecord>& records);

} // namespace velquarin::tool
