#include "platform/win32/ComApartment.h"

#include "TestArguments.h"

#include <gtest/gtest.h>

#include <cstdio>

std::vector<std::string> velquarin::test::testArguments;

// The tests run on one apartment-threaded COM thread, as the program does.
// A run that selects no test fails: a filter that matches nothing is a
// mistake in the test list, not a pass.
int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    velquarin::test::testArguments.assign(argv + 1, argv + argc);
    const velquarin::com::ComApartment apartment;
    const int status = RUN_ALL_TESTS();
    if (::testing::UnitTest::GetInstance()->test_to_run_count() == 0) {
        std::fprintf(stderr, "No test ran: the filter matches none.\n");
        return 1;
    }
    return status;
}
