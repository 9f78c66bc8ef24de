/*
 * Runs the drives tool on Linux, passing a callback that creates the service instead of a finished
 * one.
 */
#include "tool/DrivesTool.h"
#include "tool/ToolArguments.h"
#include "tool/linux/LinuxDriveDetails.h"

#include <cstdio>

int main(int argc, char** argv)
{
    using namespace velquarin::tool;
    const auto createService = [] { return linuxToolService(); };
    return printToolResult(runDrivesTool(argumentsOf(argc, argv), createService), stdout, stderr);
}
