#include "window/qt/ProgramEnd.h"

#include "window/FailureReport.h"

#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace velquarin {
namespace {

std::atomic<bool> lineClaimed{false};
static_assert(std::atomic<bool>::is_always_lock_free);

} // namespace

bool claimTheOneLine() noexcept
{
    return !lineClaimed.exchange(true);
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
    std::fflush(nullptr);
    std::_Exit(status);
}

} // namespace velquarin
