#pragma once

#include <windows.h>

namespace velquarin::win32 {

// Whether a WM_ACTIVATE of Form1 runs its Activate handler: on the first
// activation, and when activation comes from another window of this program;
// never on deactivation nor when it comes from another application. Windows
// names that other application's window, Wine gives NULL for it: both count
// as another application.
bool runsActivateHandler(WORD state, HWND previous, bool firstActivation);

} // namespace velquarin::win32
