#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>

namespace velquarin {

// A device number as sysfs "dev" files hold it: "MAJOR:MINOR", two decimal
// numbers of at most 32 bits, nothing before, between or after them.
std::optional<dev_t> parseDeviceNumber(std::string_view text);

// The same text for a device number, as sysfs and udev's database name their
// entries for the device.
std::string deviceNumberText(dev_t device);

} // namespace velquarin
