#include "window/win32/Photo.h"

#include "platform/win32/UniqueHandles.h"

#include <cstring>
#include <new>
#include <stdexcept>

namespace velquarin::win32 {
namespace {

// A stream over a copy of the bytes, which it frees when released.
com::ComPtr<IStream> streamOver(const void* bytes, DWORD size)
{
    UniqueGlobalMemory copy(GlobalAlloc(GMEM_MOVEABLE, size));
    void* target = copy ? GlobalLock(copy.get()) : nullptr;
    if (!target)
        throw std::bad_alloc();
    std::memcpy(target, bytes, size);
    GlobalUnlock(copy.get());
    com::ComPtr<IStream> stream;
    if (FAILED(CreateStreamOnHGlobal(copy.get(), TRUE, stream.put())))
        throw std::bad_alloc();
    copy.release(); // the stream's now
    return stream;
}

} // namespace

Photo::Photo(HINSTANCE instance, int resourceId)
{
    HRSRC found = FindResourceW(instance, MAKEINTRESOURCEW(resourceId), MAKEINTRESOURCEW(10) /* RT_RCDATA */);
    HGLOBAL loaded = found ? LoadResource(instance, found) : nullptr;
    const void* bytes = loaded ? LockResource(loaded) : nullptr;
    if (!bytes)
        throw std::runtime_error("The product photograph is missing from the program");
    const auto stream = streamOver(bytes, SizeofResource(instance, found));
    const HRESULT result = OleLoadPicture(stream.get(), 0, FALSE, IID_IPicture, picture_.putVoid());
    if (FAILED(result) || !picture_)
        throw std::runtime_error("The product photograph cannot be decoded");
}

void Photo::draw(HDC dc, const RECT& bounds) const
{
    OLE_XSIZE_HIMETRIC width = 0;
    OLE_YSIZE_HIMETRIC height = 0;
    picture_->get_Width(&width);
    picture_->get_Height(&height);
    // The default stretching repeats pixels when enlarging and drops them
    // when reducing; HALFTONE averages them, and wants the brush origin set.
    const int stretching = SetStretchBltMode(dc, HALFTONE);
    POINT brushOrigin{};
    SetBrushOrgEx(dc, 0, 0, &brushOrigin);
    // IPicture's source rectangle runs bottom-up in HIMETRIC.
    picture_->Render(dc, bounds.left, bounds.top, bounds.right - bounds.left, bounds.bottom - bounds.top, 0, height,
        width, -height, nullptr);
    SetBrushOrgEx(dc, brushOrigin.x, brushOrigin.y, nullptr);
    SetStretchBltMode(dc, stretching);
}

} // namespace velquarin::win32
