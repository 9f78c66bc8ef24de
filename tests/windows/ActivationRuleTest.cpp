#include "platform/win32/UniqueHandles.h"
#include "window/win32/ActivationRule.h"

#include <gtest/gtest.h>

namespace velquarin::win32 {
namespace {

TEST(ActivationRule, RunsOnFirstActivationAndFromOurOwnWindowsOnly)
{
    const UniqueWindow ours(CreateWindowExW(
        0, L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr));
    ASSERT_TRUE(ours);
    // Under Wine the desktop window belongs to explorer.exe: another program.
    const HWND foreign = GetDesktopWindow();
    DWORD foreignProcess = 0;
    GetWindowThreadProcessId(foreign, &foreignProcess);
    ASSERT_NE(foreignProcess, GetCurrentProcessId());

    struct Case {
        const char* what;
        WORD state;
        HWND previous;
        bool first;
        bool runs;
    };
    // The flag matters only while the window becomes active: WA_ACTIVE with no previous window
    // runs the handler when first is true and not when it is false. WA_INACTIVE runs it in neither
    // case.
    const Case cases[] = {
        {"first show", WA_ACTIVE, nullptr, true, true},
        {"first activation by a click", WA_CLICKACTIVE, nullptr, true, true},
        {"first activation from one of ours", WA_ACTIVE, ours.get(), true, true},
        {"from another window of the program", WA_ACTIVE, ours.get(), false, true},
        {"clicked from another window of the program", WA_CLICKACTIVE, ours.get(), false, true},
        {"from another application, as Windows reports it", WA_ACTIVE, foreign, false, false},
        {"from another application, as Wine reports it", WA_ACTIVE, nullptr, false, false},
        {"deactivation", WA_INACTIVE, ours.get(), false, false},
        {"deactivation before any activation", WA_INACTIVE, nullptr, true, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(runsActivateHandler(c.state, c.previous, c.first), c.runs) << c.what;
}

} // namespace
} // namespace velquarin::win32
