#include "drives/DriveSerialLookup.h"
#include "drives/windows/ComApartment.h"
#include "drives/windows/FileSystemObjectService.h"
#include "window/win32/VelquarinProgram.h"

#include <windows.h>

#include <exception>

// Arguments are ignored.
int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int)
{
    try {
        const velquarin::com::ComApartment apartment;
        return velquarin::win32::runVelquarin(
            instance, velquarin::DriveSerialLookup(velquarin::createFileSystemObjectService));
    } catch (const std::exception& error) {
        velquarin::win32::showFailure(nullptr, error.what());
        return 1;
    }
}
