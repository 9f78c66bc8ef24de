// Runs the drive lookup over the real system and prints what the window shows:
// "C=<text> D=<text>", or the error as "Error <number>: <description>" with exit
// status 1.
#include "drives/DriveSerialLookup.h"
#include "drives/linux/LinuxDriveService.h"
#include "platform/SystemFailure.h"

#include <iostream>

int main()
{
    using namespace velquarin;
    try {
        const auto serials = DriveSerialLookup(linuxDriveServiceFactory())();
        std::cout << "C=" << serialText(serials.c) << " D=" << serialText(serials.d) << "\n";
        return 0;
    } catch (const SystemFailure& error) {
        std::cout << "Error " << error.numberText() << ": " << error.description() << "\n";
        return 1;
    }
}
