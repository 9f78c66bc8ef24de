#include "drives/DriveSerialLookup.h"
#include "drives/linux/LinuxDriveService.h"
#include "window/qt/Velquarin.h"

int main(int, char** argv)
{
    // The command line is ignored, Qt's own options included.
    return velquarin::runProgram(argv[0], velquarin::DriveSerialLookup(velquarin::linuxDriveServiceFactory()));
}
