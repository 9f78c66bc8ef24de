#pragma once

#include <windows.h>

#include <exception>

namespace velquarin::win32 {

// The program's one way to fail, at start-up or in the Activate handler: a
// modal box titled form1::failureTitle over owner (alone when there is no
// window yet) that says numberedFailure's "Error <number>: <description>",
// as velquarin-drives.exe says it. Returns form1::failureExitStatus, the
// status the program then ends with.
int reportFailure(HWND owner, const std::exception_ptr& failure) noexcept;

} // namespace velquarin::win32
