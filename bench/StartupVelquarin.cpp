// The program itself, start-up and all, ending once its window shows the
// serial numbers (see FirstFrame.h).
#include "FirstFrame.h"

#include "drives/linux/LinuxDriveService.h"
#include "window/qt/Velquarin.h"

#include <QCoreApplication>

namespace {

// Runs as soon as the program has created its QApplication.
void watchForFirstFrame()
{
    velquarin::bench::exitAfterFirstFrame();
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(watchForFirstFrame)

int main(int, char** argv)
{
    return velquarin::startVelquarin(argv[0], velquarin::DriveSerialLookup(velquarin::linuxDriveServiceFactory()));
}
