#pragma once

#include "drives/SerialValue.h"

class QApplication;

namespace velquarin {

// Shows Form1 centred and runs the application's event loop until it is
// closed (exit status 0), or until the message box for a failed lookup is
// dismissed (exit status 1). Where Form1 cannot be made (its photograph does
// not decode), it prints one line on standard error and ends with status 1
// without showing anything.
int runForm1(QApplication& app, const SerialLookup& lookup);

// The whole program, as main() runs it: settles the session for Qt
// (StartupEnvironment.h), ending with status 1 and one line on standard error
// where there is no X display, or where the display does not answer or the
// start stalls before the window is shown (StartWatchdog.h); creates the application with only the
// program's name for a command line, so that no argument, not even one of
// Qt's own, changes what it does; and runs Form1 in it. Natively on Wayland
// it ends the process as soon as Form1 is done, without putting Qt away.
int runProgram(char* programName, const SerialLookup& lookup);

} // namespace velquarin
