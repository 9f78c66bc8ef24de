#pragma once

#include "tool/DriveListing.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace velquarin::tool {

// "fixed", "removable", "network", "optical", "RAM disk", or "unknown" for
// every other value.
std::string_view driveKindName(std::int32_t kind);

// The drives as a table for people: a heading line, then one line per drive,
// columns aligned, a serial number that was not asked for left blank.
std::string driveTable(const std::vector<DriveRow>& rows, const std::vector<DriveDetails::Column>& details);

// The drives as one JSON object for scripts, {"drives": [...]}, one drive per
// line; a serial number that was not asked for, and a detail the drive has
// not, are null.
std::string driveJson(const std::vector<DriveRow>& rows, const std::vector<DriveDetails::Column>& details);

} // namespace velquarin::tool
