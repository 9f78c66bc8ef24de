#pragma once

#include <windows.h>

#include <string_view>

namespace velquarin::win32 {

// A control's answer to WM_GETOBJECT for its client object (OBJID_CLIENT):
// the system's standard accessible object for the control, with its name,
// and its role unless role is 0, replaced. Screen readers and the UI
// Automation bridge ask this way on every Windows, and so does Wine's oleacc,
// which does not implement dynamic annotation (IAccPropServices). The first
// call loads oleacc, which the program does not import, so that a run
// nobody reads aloud never loads it. Returns 0 when the object cannot be
// made: the system's own answer then stands.
LRESULT namedClientObject(HWND control, WPARAM flags, std::wstring_view name, LONG role = 0) noexcept;

} // namespace velquarin::win32
