#pragma once

#include <string>
#include <string_view>

namespace velquarin {

// How the program ends where it does not simply return from main().

// The window cannot be shown: no display, Qt gave up on the one named, or
// Form1 could not be made. Writes the program's one line for it on standard
// error, cannotShowTheWindowLine(reason), and gives the status the program
// ends with, form1::failureExitStatus.
int cannotShowTheWindow(std::string_view reason);

// "velquarin: cannot show the window: <reason>", without a line end.
std::string cannotShowTheWindowLine(std::string_view reason);

// Ends the process at once with status, once what was written is flushed,
// without putting Qt away: only where Qt cannot be put away, from its fatal
// message handler (Qt aborts when that handler returns) and natively on
// Wayland (see runProgram).
[[noreturn]] void endProcessNow(int status);

} // namespace velquarin
