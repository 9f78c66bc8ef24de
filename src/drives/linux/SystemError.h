#pragma once

#include "drives/DriveServiceError.h"

namespace velquarin {

// A service failure for the errno value errnum (given positive or, as libmount
// returns it, negative), described by the C library's text for it.
DriveServiceError systemError(int errnum);

} // namespace velquarin
