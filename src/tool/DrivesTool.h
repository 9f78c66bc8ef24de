#pragma once

#include "drives/DriveInfoService.h"
#include "tool/DriveListing.h"

#include <functional>
#include <iosfwd>
#include <memory>
#include <span>
#include <string>

namespace velquarin::tool {

// A new service object for one run, and the details its platform adds to the
// shared interface, if any (they may refer to that service object).
struct ToolService {
    std::unique_ptr<DriveInfoService> service;
    std::unique_ptr<DriveDetails> details;
};

using ToolServiceFactory = std::function<ToolService()>;

inline constexpr int exitSuccess = 0;
inline constexpr int exitFailure = 1;
inline constexpr int exitUsage = 2;

// velquarin-drives: reads the arguments after the program's name, asks the
// service, prints the result to out and returns the exit status. A usage
// error goes to err with the usage (status 2), before the service is created;
// a failure of the service as the window's message box names it, "Error N:
// description" (status 1). Nothing reaches out unless the whole list was read.
int runDrivesTool(std::span<const std::string> arguments, const ToolServiceFactory& createService, std::ostream& out,
    std::ostream& err);

} // namespace velquarin::tool
