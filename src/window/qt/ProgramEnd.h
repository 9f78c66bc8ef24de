#pragma once

#include <string>
#include <string_view>

namespace velquarin {

// The window cannot be shown (no display, Qt gave up on the one named, Form1
// could not be made): writes the program's one line for it on standard error
// and gives the status to end with, form1::failureExitStatus.
int cannotShowTheWindow(std::string_view reason);

// That line: "velquarin: cannot show the window: <reason>".
std::string cannotShowTheWindowLine(std::string_view reason);

// The line is written once: true for the first caller in the process, which
// writes it and ends the process, false for any later one. Safe in a signal
// handler (StartWatchdog.h); cannotShowTheWindow claims it itself.
bool claimTheOneLine() noexcept;

// Ends the process at once, what was written flushed, without putting Qt
// away: only where Qt cannot be put away, in its fatal message handler (Qt
// aborts when the handler returns) and natively on Wayland (see runProgram).
[[noreturn]] void endProcessNow(int status);

} // namespace velquarin
