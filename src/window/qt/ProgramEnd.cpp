/*
 * Reports that the window cannot be shown, and ends the process without running destructors or
 * exit handlers.
 */
#include "window/qt/ProgramEnd.h"

#include "window/FailureReport.h"

#include <cstdio>
#include <cstdlib>

namespace velquarin {

int cannotShowTheWindow(std::string_view reason)
{
    std::fprintf(stderr, "%s\n", cannotShowTheWindowLine(reason).c_str());
    return form1::failureExitStatus;
}

std::string cannotShowTheWindowLine(std::string_view reason)
{
    return "velquarin: cannot show the window: " + std::string(reason);
}

void endProcessNow(int status)
{
    // _Exit need not flush stdio, so output still buffered would be lost.
    std::fflush(nullptr);
    std::_Exit(status);
}

} // namespace velquarin
