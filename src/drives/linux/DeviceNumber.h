#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>

namespace velquarin {

// A device number as sysfs "dev" files hold it, "MAJOR:MINOR": two decimal
// numbers of at most 32 bits and nothing more.
std::optional<dev_t> parseDeviceNumber(std::string_view text);

// The same text, as sysfs and udev's database name a device's entries.
std::string deviceNumberText(dev_t device);

} // namespace velquarin
