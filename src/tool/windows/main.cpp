#include "drives/windows/ComApartment.h"
#include "drives/windows/FileSystemObjectService.h"
#include "tool/DrivesTool.h"
#include "tool/ToolArguments.h"
#include "tool/windows/ConsoleOutputCodePage.h"

#include <windows.h>

#include <cstdio>
#include <exception>

int main(int argc, char** argv)
{
    using namespace velquarin;
    // Descriptions of failures come from the system as UTF-8.
    const win32::ConsoleOutputCodePage utf8(CP_UTF8);
    tool::ToolResult result;
    try {
        const com::ComApartment apartment;
        const auto createService = [] { return tool::ToolService{createFileSystemObjectService(), nullptr}; };
        result = tool::runDrivesTool(tool::argumentsOf(argc, argv), createService);
    } catch (const std::exception& error) {
        // Only entering the apartment throws here.
        result = {tool::exitFailure, {}, std::string(error.what()) + "\n"};
    }
    return tool::printToolResult(result, stdout, stderr);
}
