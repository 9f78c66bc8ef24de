#pragma once

#include "drives/linux/LinuxDriveService.h"
#include "tool/DrivesTool.h"

#include <string_view>

namespace velquarin::tool {

// "udev", "superblock" or "filesystem id".
std::string_view serialSourceName(SerialSource source);

// A new Linux drive service over these roots, with the details only Linux's
// service gives: where the serial number came from, the filesystem type, the
// mount source and the mount point.
ToolService linuxToolService(LinuxSystemRoots roots = {});

} // namespace velquarin::tool
