#pragma once

#include "drives/DriveInfoService.h"
#include "tool/DriveListing.h"

#include <cstdio>
#include <functional>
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
inline constexpr int exitSomeSerialsFailed = 3;

// What one run gives: the exit status and the texts for standard output and
// standard error.
struct ToolResult {
    int status = exitSuccess;
    std::string out;
    std::string err;
};

// velquarin-drives: reads the arguments after the program's name and asks the
// service. A usage error gives the usage (status 2), before the service is
// created. A failure gives the window's message box text, numberedFailure's
// "Error N: description", followed by the file it concerns if any (status 1),
// and no output; so does the serial number of the drive a letter asks for,
// in JSON too, when it cannot be read, as the window would fail. In a list,
// such a drive shows its failure in its row and the others are listed as
// usual (status 3).
ToolResult runDrivesTool(std::span<const std::string> arguments, const ToolServiceFactory& createService);

// Writes the result and gives the program's exit status: 1, with a note and
// the system's reason on err, when out cannot take it all (a full disk).
int printToolResult(const ToolResult& result, std::FILE* out, std::FILE* err);

} // namespace velquarin::tool
