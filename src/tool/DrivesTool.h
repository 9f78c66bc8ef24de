#pragma once

#include "drives/DriveRecord.h"

#include <cstdio>
#include <exception>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace velquarin::tool {

// Reads the drives a run asks for from the platform's service, afresh at
// every call; throws what the service fails with.
using DriveReader = std::function<std::vector<DriveRecord>(const DriveRequest&)>;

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

// velquarin-drives on the arguments after the program's name. A usage error
// gives the usage (status 2) before the drives are read. A failure gives
// failureResult, and so does the drive a LETTER asks for when its serial
// number cannot be read, in JSON too, as the window would fail; in a list,
// such a drive shows its failure in its row (status 3).
ToolResult runDrivesTool(std::span<const std::string> arguments, const DriveReader& readDrives);

// What a failure gives: status 1, no output, and on standard error the
// window's message box text ("Error N: description") and the file it
// concerns, if any.
ToolResult failureResult(const std::exception_ptr& failure);

// Writes the result and gives the program's exit status: 1, with a note and
// the system's reason on err, when out cannot take it all (a full disk).
int printToolResult(const ToolResult& result, std::FILE* out, std::FILE* err);

} // namespace velquarin::tool
