#pragma once

#include "drives/DriveInfoService.h"
#include "drives/SerialValue.h"

namespace velquarin {

// Finds the serial numbers of the fixed drives "C" and "D". Each call creates a
// service object of its own, walks every drive the service reports and releases
// every handle before it returns. A failure of the service reaches the caller as
// SystemFailure, with no partial result.
class DriveSerialLookup {
public:
    explicit DriveSerialLookup(DriveInfoServiceFactory createService);

    SerialPair operator()() const;

private:
    DriveInfoServiceFactory createService_;
};

} // namespace velquarin
