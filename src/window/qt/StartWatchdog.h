#pragma once

#include <string>

namespace velquarin {

// Ends a start that stalls before the window is shown (a display that never
// answers, a thread Qt could not start) with the one line and status 1.
// SIGALRM, since the stall may be that no thread can start; one at a time.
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
