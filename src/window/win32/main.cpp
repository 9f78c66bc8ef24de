#include "drives/DriveSerialLookup.h"
#include "drives/win32/FileSystemObjectService.h"
#include "window/win32/VelquarinProgram.h"

#include <windows.h>

// Arguments are ignored.
int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int)
{
    return velquarin::win32::runProgram(
        instance, velquarin::DriveSerialLookup(velquarin::createFileSystemObjectService));
}
