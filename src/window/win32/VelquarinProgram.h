#pragma once

#include "window/win32/Form1.h"

#include <windows.h>

namespace velquarin::win32 {

// The program's body: shows Form1, runs its message loop until the window has
// gone and returns the exit status (0 after a normal close, 1 after a failure).
// The calling thread must be in a COM apartment for the photograph and for a
// lookup through COM.
int runVelquarin(HINSTANCE instance, Form1::Lookup lookup);

} // namespace velquarin::win32
