#include "window/qt/ProgramEnd.h"

#include "window/FailureReport.h"

#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace velquarin {

bool claimTheOneLine() noexcept
{
    // Lock-free and constant-initialised, so that a signal handler may claim it.
    static std::atomic<bool> claimed{false};
    static_assert(std::atomic<bool>::is_always_lock_free);
    return !claimed.exchange(true);
}

int cannotShowTheWindow(std::string_view reason)
{
    // Whoever claimed it first is writing its line and ending the process.
    if (!claimTheOneLine()) {
        for (;;)
            pause();
    }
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
