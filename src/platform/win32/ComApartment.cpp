#include "platform/win32/ComApartment.h"

#include "platform/win32/ComFailure.h"

#include <objbase.h>

namespace velquarin::com {

ComApartment::ComApartment()
{
    // S_FALSE (already initialised on this thread) still takes a reference
    // that CoUninitialize gives back.
    if (const HRESULT result = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED); FAILED(result))
        throw comFailure(result);
}

ComApartment::~ComApartment()
{
    CoUninitialize();
}

} // namespace velquarin::com
