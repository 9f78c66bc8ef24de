#pragma once

#include <windows.h>

#include <utility>

namespace velquarin::win32 {

// Owns one handle and frees it with Free when destroyed.
template <typename Handle, auto Free>
class UniqueHandle {
public:
    UniqueHandle() = default;
    explicit UniqueHandle(Handle owned) noexcept
        : handle_(owned)
    {
    }
    UniqueHandle(const UniqueHandle&) = delete;
    UniqueHandle& operator=(const UniqueHandle&) = delete;
    UniqueHandle(UniqueHandle&& other) noexcept
        : handle_(other.release())
    {
    }
    UniqueHandle& operator=(UniqueHandle&& other) noexcept
    {
        if (this != &other)
            reset(other.release());
        return *this;
    }
    ~UniqueHandle() { reset(); }

    Handle get() const noexcept { return handle_; }
    explicit operator bool() const noexcept { return handle_ != nullptr; }
    // For a handle that something else has already freed (a window the
    // system has destroyed) or frees from now on.
    Handle release() noexcept { return std::exchange(handle_, nullptr); }
    void reset(Handle owned = nullptr) noexcept
    {
        if (handle_)
            Free(handle_);
        handle_ = owned;
    }

private:
    Handle handle_ = nullptr;
};

inline void destroyWindow(HWND window) noexcept
{
    DestroyWindow(window);
}
inline void deleteGdiObject(HGDIOBJ object) noexcept
{
    DeleteObject(object);
}
inline void releaseScreenDc(HDC dc) noexcept
{
    ReleaseDC(nullptr, dc);
}
inline void freeLibrary(HMODULE module) noexcept
{
    FreeLibrary(module);
}
inline void freeGlobalMemory(HGLOBAL memory) noexcept
{
    GlobalFree(memory);
}

using UniqueWindow = UniqueHandle<HWND, destroyWindow>;
using UniqueFont = UniqueHandle<HFONT, deleteGdiObject>;
using UniqueBrush = UniqueHandle<HBRUSH, deleteGdiObject>;
using UniqueScreenDc = UniqueHandle<HDC, releaseScreenDc>;
using UniqueModule = UniqueHandle<HMODULE, freeLibrary>;
using UniqueGlobalMemory = UniqueHandle<HGLOBAL, freeGlobalMemory>;

} // namespace velquarin::win32
