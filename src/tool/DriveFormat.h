#pragma once

#include "drives/DriveRecord.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace velquarin::tool {

// "fixed", "removable", "network", "optical", "RAM disk", or "unknown" for
// every other value; in the table one word each ("RAM-disk").
std::string_view driveKindName(std::int32_t kind);

// A failure as the tool prints it: the window's text, "Error N: description",
// and the file it concerns, if any ("...: /proc/self/mountinfo").
std::string failureText(const SystemFailure& error);

// The drives as a table for people: a heading line, then one line per drive,
// columns aligned, a serial number that was not asked for left blank and one
// that could not be read replaced by its failure. Where the drives tell where
// they are mounted (Linux), four columns more: FROM, FSTYPE, SOURCE and
// MOUNTPOINT.
std::string driveTable(const std::vector<DriveRecord>& drives);

// The drives as one JSON object for scripts, {"drives": [...]}, one drive per
// line; a serial number that was not asked for or could not be read is null.
// Member "error" is null, or the failure to read the serial number:
// {"number": N, "text": description, "file": the file it concerns or null}.
// A drive that tells where it is mounted has "serialFrom" (null where no
// number was read), "fsType", "source" and "mountPoint" too.
std::string driveJson(const std::vector<DriveRecord>& drives);

} // namespace velquarin::tool
