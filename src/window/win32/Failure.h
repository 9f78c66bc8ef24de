#pragma once

#include <windows.h>

#include <exception>

namespace velquarin::win32 {

// The program's one way to fail, at start-up or in the Activate handler: a
// modal box titled form1::failureTitle over owner (alone when there is no
// window yet) that says "Error <number>: <description>". A drive service
// failure shows as it is; std::bad_alloc as E_OUTOFMEMORY; any other
// std::exception as E_FAIL with its own text as description; anything else
// as E_UNEXPECTED. Returns form1::failureExitStatus, the status the program
// then ends with.
int reportFailure(HWND owner, const std::exception_ptr& failure) noexcept;

} // namespace velquarin::win32
