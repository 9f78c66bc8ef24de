#pragma once

#include "platform/SystemFailure.h"

#include <string>

namespace velquarin {

// A service failure for the errno value errnum (given positive or, as libmount
// returns it, negative), described by the C library's text for it, about the
// file subject if one is named.
SystemFailure systemError(int errnum, std::string subject = {});

} // namespace velquarin
