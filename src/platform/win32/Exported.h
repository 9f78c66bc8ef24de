#pragma once

#include <windows.h>

namespace velquarin::win32 {

// A function a loaded DLL exports, by name, as its own type; nullptr when
// there is no module or no such export.
template <typename Function>
Function exported(HMODULE module, const char* name) noexcept
{
    // GetProcAddress gives every export one type; void (*)() converts to the
    // function's own without a warning.
    return module ? reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(module, name))) : nullptr;
}

} // namespace velquarin::win32
