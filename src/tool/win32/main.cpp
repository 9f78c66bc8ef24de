#include "drives/win32/FileSystemObjectService.h"
#include "platform/win32/ComApartment.h"
#include "tool/DriveListing.h"
#include "tool/DrivesTool.h"
#include "tool/win32/CommandLine.h"
#include "tool/win32/ConsoleOutputCodePage.h"

#include <windows.h>

#include <cstdio>
#include <exception>
#include <optional>

int main()
{
    using namespace velquarin;
    // Descriptions of failures come from the system as UTF-8.
    const win32::ConsoleOutputCodePage utf8(CP_UTF8);
    tool::ToolResult result;
    try {
        // Entered with the service, so that failing to enter it is told as
        // the service's failures are; it outlives the service, released
        // within the run.
        std::optional<com::ComApartment> apartment;
        const auto readDrives = [&apartment](const DriveRequest& request) {
            apartment.emplace();
            return tool::listDrives(*createFileSystemObjectService(), request);
        };
        result = tool::runDrivesTool(win32::commandLineArguments(), readDrives);
    } catch (...) {
        result = tool::failureResult(std::current_exception());
    }
    return tool::printToolResult(result, stdout, stderr);
}
