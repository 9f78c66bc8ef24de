#include "window/qt/StartupEnvironment.h"

#include <QApplication>

#include <gtest/gtest.h>

// The window tests need one QApplication for the whole run. Listing the tests
// needs none and must work without a display; tests for the xcb platform run
// without one when there is no X server, and skip. Like the program, they
// start no session bus where none runs.
int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    const bool noXServer
        = qEnvironmentVariable("QT_QPA_PLATFORM") == QLatin1String("xcb") && qEnvironmentVariableIsEmpty("DISPLAY");
    if (GTEST_FLAG_GET(list_tests) || noXServer)
        return RUN_ALL_TESTS();
    velquarin::keepSessionBusFromBeingStarted();
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
