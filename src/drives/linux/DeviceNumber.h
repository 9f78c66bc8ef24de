#pragma once

#include <optional>
#include <string_view>
#include <sys/types.h>

namespace velquarin {

// A device number as sysfs "dev" files hold it: "MAJOR:MINOR", two decimal
// numbers of at most 32 bits, nothing before, between or after them.
std::optional<dev_t> parseDeviceNumber(std::string_view text);

} // namespace velquarin
