#pragma once

#include "drives/DriveSerialLookup.h"

class QApplication;

namespace velquarin {

// The program: shows Form1 centred and runs until it is closed (exit status 0),
// or until the message box for a failed lookup is dismissed (exit status 1).
int runVelquarin(QApplication& app, const DriveSerialLookup& lookup);

} // namespace velquarin
