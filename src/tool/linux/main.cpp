#include "drives/linux/LinuxDriveService.h"
#include "tool/DrivesTool.h"
#include "tool/ToolArguments.h"

#include <cstdio>

int main(int argc, char** argv)
{
    using namespace velquarin;
    const auto createService = [] { return tool::ToolService{std::make_unique<LinuxDriveService>(), nullptr}; };
    return tool::printToolResult(tool::runDrivesTool(tool::argumentsOf(argc, argv), createService), stdout, stderr);
}
