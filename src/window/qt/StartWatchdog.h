#pragma once

#include <string>

namespace velquarin {

// Ends a start that stalls before the window is shown: a display that
// accepts the connection and never answers (a stopped X server, a listener
// that writes nothing), or Qt waiting for a thread it could not start (too
// little address space). Once armed, it ends the process after a bound with
// the program's one line (ProgramEnd.h) and status 1, unless the window was
// shown first, after which nothing of it can end the process.
//
// The bound is a SIGALRM timer, so that it needs no thread (the stall may be
// that none can be started) and no timer on the GUI thread; its handler only
// writes a line made beforehand and ends the process. One start watchdog at a
// time: the signal's handler is the process's own.
class StartWatchdog {
public:
    static constexpr unsigned boundSeconds = 10;

    // Arms it for a start on the display named as "the X display :0", say.
    explicit StartWatchdog(const std::string& display);
    // Disarms it, unless it has already ended the process.
    ~StartWatchdog();
    StartWatchdog(const StartWatchdog&) = delete;
    StartWatchdog& operator=(const StartWatchdog&) = delete;

    // The display has answered (the QApplication is made): a stall from now
    // on is told as one of starting rather than of a display not answering.
    void displayAnswered();
    // The window is shown: disarms it for good.
    void windowShown();
};

} // namespace velquarin
