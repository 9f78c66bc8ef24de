// The program itself, its own main() and start-up and all, ending once its
// window shows the serial numbers (see FirstFrame.h).
#include "FirstFrame.h"

#include <QCoreApplication>

namespace {

// Runs as soon as the program has created its QApplication.
void watchForFirstFrame()
{
    velquarin::bench::exitAfterFirstFrame();
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(watchForFirstFrame)
