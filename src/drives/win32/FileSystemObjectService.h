#pragma once

#include "drives/DriveInfoService.h"
#include "platform/win32/ComPtr.h"

#include <windows.h>
#include <oaidl.h>

namespace velquarin {

// The drive service of Windows: a new Scripting.FileSystemObject, created by
// its ProgID and called late-bound. The calling thread must have entered a COM
// apartment (ComApartment).
std::unique_ptr<DriveInfoService> createFileSystemObjectService();

// The same service over a FileSystemObject the caller already has.
std::unique_ptr<DriveInfoService> fileSystemObjectService(com::ComPtr<IDispatch> fileSystemObject);

} // namespace velquarin
