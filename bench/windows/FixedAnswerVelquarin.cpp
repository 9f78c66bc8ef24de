// Velquarin.exe with a lookup that answers at once: its window, tooltips,
// accessible names and icon, without the walk through the drive service.
// Set beside Velquarin.exe and the minimal window, it tells the window's
// share of the start-up from the lookup's.
#include "window/win32/VelquarinProgram.h"

#include <windows.h>

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int)
{
    return velquarin::win32::runProgram(instance, [] { return velquarin::SerialPair{305441741, -1985229329}; });
}
