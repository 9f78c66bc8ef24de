#pragma once

#include "window/win32/Form1.h"

#include <windows.h>

namespace velquarin::win32 {

// The whole program, as WinMain runs it: enters a COM apartment (for the
// photograph and for a lookup through COM), shows Form1 and runs its message
// loop until the window has gone. Returns the exit status: 0 after a normal
// close, and form1::failureExitStatus after the failure box, which every
// failure here, at start-up or in the Activate handler, ends in.
int runProgram(HINSTANCE instance, SerialLookup lookup);

} // namespace velquarin::win32
