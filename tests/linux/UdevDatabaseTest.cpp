#include "drives/linux/UdevDatabase.h"

#include <gtest/gtest.h>

namespace velquarin {
namespace {

// The system's udev database, however the path is spelt, is read through
// libudev; any other root through its files.
TEST(UdevRoot, SystemRootHoweverSpelt)
{
    for (const char* system : {"/run/udev", "/run/udev/", "/run//udev", "/run/udev/.", "/run/../run/udev/"})
        EXPECT_TRUE(isSystemUdevRoot(system)) << system;
    for (const char* other : {"/run/udevx", "/run", "run/udev", "/tmp/run/udev", "/run/udev/data", ""})
        EXPECT_FALSE(isSystemUdevRoot(other)) << other;
}

} // namespace
} // namespace velquarin
