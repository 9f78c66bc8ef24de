#pragma once

#include <windows.h>

namespace velquarin::win32 {

// The console's output code page, set for the program's lifetime and given
// back at its end: the console keeps it after the program exits. Without a
// console (output to a file or a pipe) nothing changes.
class ConsoleOutputCodePage {
public:
    explicit ConsoleOutputCodePage(UINT codePage)
        : previous_(GetConsoleOutputCP())
    {
        if (previous_ != 0)
            SetConsoleOutputCP(codePage);
    }
    ConsoleOutputCodePage(const ConsoleOutputCodePage&) = delete;
    ConsoleOutputCodePage& operator=(const ConsoleOutputCodePage&) = delete;
    ~ConsoleOutputCodePage()
    {
        if (previous_ != 0)
            SetConsoleOutputCP(previous_);
    }

private:
    UINT previous_;
};

} // namespace velquarin::win32
