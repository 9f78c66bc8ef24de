// One drive lookup over a mount table file, as the window makes it, so that a
// whole process can be timed against other tools: lookup_once FILE.
#include "MountTableGenerator.h"

#include "drives/DriveSerialLookup.h"
#include "platform/SystemFailure.h"

#include <iostream>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: " << argv[0] << " MOUNTINFO_FILE\n";
        return 2;
    }
    try {
        const velquarin::test::FixtureTree system;
        velquarin::bench::addRootDisk(system);
        velquarin::bench::linkMountTable(system, argv[1]);
        const auto serials = velquarin::DriveSerialLookup(velquarin::linuxDriveServiceFactory(system.roots()))();
        std::cout << "C=" << velquarin::serialText(serials.c) << " D=" << velquarin::serialText(serials.d) << "\n";
        return 0;
    } catch (const velquarin::SystemFailure& error) {
        std::cerr << error.what() << "\n";
        return 1;
    }
}
