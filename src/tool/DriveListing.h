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

} // namespace velquarin::tool
