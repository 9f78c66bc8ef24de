#include "window/win32/Photo.h"

#include <shlwapi.h>

#include <stdexcept>

namespace velquarin::win32 {

Photo::Photo(HINSTANCE instance, int resourceId)
{
    HRSRC found = FindResourceW(instance, MAKEINTRESOURCEW(resourceId), MAKEINTRESOURCEW(10) /* RT_RCDATA */);
    HGLOBAL loaded = found ? LoadResource(instance, found) : nullptr;
    const void* bytes = loaded ? LockResource(loaded) : nullptr;
    if (!bytes)
        throw std::runtime_error("The product photograph is missing from the program");
    // A memory stream holds its own copy; resources need no freeing.
    com::ComPtr<IStream> stream(SHCreateMemStream(static_cast<const BYTE*>(bytes), SizeofResource(instance, found)));
    if (!stream)
        throw std::runtime_error("Out of memory reading the product photograph");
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
    // IPicture's source rectangle runs bottom-up in HIMETRIC.
    picture_->Render(dc, bounds.left, bounds.top, bounds.right - bounds.left, bounds.bottom - bounds.top, 0, height,
        width, -height, nullptr);
}

} // namespace velquarin::win32
