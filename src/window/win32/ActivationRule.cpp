/*
 * Settles deactivation and first activation at once, then compares the process owning the
 * previously active window with this one.
 */
#include "window/win32/ActivationRule.h"

namespace velquarin::win32 {

bool runsActivateHandler(WORD state, HWND previous, bool firstActivation)
{
    if (state == WA_INACTIVE)
        return false;
    if (firstActivation)
        return true;
    if (!previous)
        return false;
    DWORD process = 0;
    GetWindowThreadProcessId(previous, &process);
    return process == GetCurrentProcessId();
}

} // namespace velquarin::win32
