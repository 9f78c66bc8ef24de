#include "drives/linux/LinuxDriveService.h"
#include "tool/DrivesTool.h"
#include "tool/ToolArguments.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <new>

namespace {

// As every failed allocation is told (platform/linux/SystemError.cpp), written
// without allocating anything more.
int toldLackOfMemory()
{
    char number[8] = {};
    std::to_chars(number, number + sizeof number - 1, ENOMEM);
    const char* const parts[] = {"Error ", number, ": ", std::strerror(ENOMEM), "\n"};
    for (const char* part : parts)
        std::fputs(part, stderr);
    return velquarin::tool::exitFailure;
}

std::terminate_handler runtimesHandler = nullptr;

// With memory this short the C++ runtime cannot even make the exception that
// tells of a failed allocation, and terminates with none active: the program
// has no other way to get there (one thread, nothing that ends on purpose).
[[noreturn]] void onTerminate()
{
    if (!std::current_exception())
        std::_Exit(toldLackOfMemory());
    // Any other end is a fault of the program, told as the runtime tells it.
    if (runtimesHandler)
        runtimesHandler();
    std::abort();
}

} // namespace

int main(int argc, char** argv)
{
    using namespace velquarin::tool;
    runtimesHandler = std::set_terminate(onTerminate);
    try {
        const auto readDrives
            = [](const velquarin::DriveRequest& request) { return velquarin::readVolumes({}, request); };
        return printToolResult(runDrivesTool(argumentsOf(argc, argv), readDrives), stdout, stderr);
    } catch (const std::bad_alloc&) {
        // Out of memory before the run or while telling its result.
        return toldLackOfMemory();
    }
}
