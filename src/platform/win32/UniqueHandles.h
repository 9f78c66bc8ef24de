#pragma once

#include <windows.h>
#include <oleauto.h>

#include <memory>
#include <type_traits>

namespace velquarin::win32 {

// Gives a handle back with Free, the function that releases it.
template <auto Free>
struct FreeWith {
    template <typename Handle>
    void operator()(Handle handle) const noexcept
    {
        Free(handle);
    }
};

// The one owner of every Windows handle: Handle is its pointer type.
template <typename Handle, auto Free>
using UniqueHandle = std::unique_ptr<std::remove_pointer_t<Handle>, FreeWith<Free>>;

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
