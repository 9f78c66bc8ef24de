#include "drives/windows/FileSystemObjectService.h"
#include "tool/DrivesTool.h"
#include "tool/ToolArguments.h"
#include "tool/windows/ConsoleOutputCodePage.h"
#include "windows/ComApartment.h"

#include <windows.h>

#include <cstdio>
#include <optional>

int main(int argc, char** argv)
{
    using namespace velquarin;
    // Descriptions of failures come from the system as UTF-8.
    const win32::ConsoleOutputCodePage utf8(CP_UTF8);
    // Entered with the service, so that failing to enter it is told as the
    // service's failures are; it outlives the service, released within the
    // run.
    std::optional<com::ComApartment> apartment;
    const auto createService = [&apartment] {
        apartment.emplace();
        return tool::ToolService{createFileSystemObjectService(), nullptr};
    };
    return tool::printToolResult(tool::runDrivesTool(tool::argumentsOf(argc, argv), createService), stdout, stderr);
}
