#pragma once

#include "platform/win32/ComPtr.h"

#include <windows.h>
#include <ocidl.h>
#include <olectl.h>

namespace velquarin::win32 {

// The product photograph, decoded from the JPEG in the program's resources.
class Photo {
public:
    // Throws std::runtime_error when the resource is missing or undecodable.
    Photo(HINSTANCE instance, int resourceId);

    // The whole image in the rectangle; the DC is left as it was.
    void draw(HDC dc, const RECT& bounds) const;

private:
    com::ComPtr<IPicture> picture_;
};

} // namespace velquarin::win32
