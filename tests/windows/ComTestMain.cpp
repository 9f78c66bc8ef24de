#include "drives/windows/ComApartment.h"

#include "TestArguments.h"

#include <gtest/gtest.h>

std::vector<std::string> velquarin::testing::testArguments;

// The tests run on one apartment-threaded COM thread, as the program does.
int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    velquarin::testing::testArguments.assign(argv + 1, argv + argc);
    const velquarin::com::ComApartment apartment;
    return RUN_ALL_TESTS();
}
