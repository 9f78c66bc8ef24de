#pragma once

#include "platform/UniquePtr.h"

#include <windows.h>
#include <oleauto.h>

#include <type_traits>

namespace velquarin::win32 {

// The one owner of every Windows handle: Handle is its pointer type.
template <typename Handle, auto Free>
using UniqueHandle = UniquePtr<std::remove_pointer_t<Handle>, Free>;

inline void releaseScreenDc(HDC dc) noexcept
{
    ReleaseDC(nullptr, dc);
}

using UniqueWindow = UniqueHandle<HWND, DestroyWindow>;
using UniqueFont = UniqueHandle<HFONT, DeleteObject>;
using UniqueBrush = UniqueHandle<HBRUSH, DeleteObject>;
using UniqueScreenDc = UniqueHandle<HDC, releaseScreenDc>;
using UniqueModule = UniqueHandle<HMODULE, FreeLibrary>;
using UniqueGlobalMemory = UniqueHandle<HGLOBAL, GlobalFree>;
using UniqueKernelHandle = UniqueHandle<HANDLE, CloseHandle>;
using UniqueBstr = UniqueHandle<BSTR, SysFreeString>;

} // namespace velquarin::win32
