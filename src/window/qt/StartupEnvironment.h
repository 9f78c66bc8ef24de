#pragma once

#include <QByteArray>

#include <optional>
#include <string>

namespace velquarin {

// What the program settles before it creates its QApplication, so that Qt
// neither aborts nor starts a process or creates a directory on a desktop
// that lacks part of a session (ssh -X, a bare X server, su, a container).

// The taskbar and frame hints are X11 ones: on Wayland, XWayland is preferred
// unless the user chose a platform.
void preferXWaylandOnWayland();

// Why the window cannot be shown when Qt would find no display at all (no
// DISPLAY for X11, no socket for Wayland); a display that refuses or never
// answers is found out later (ApplicationStart, StartWatchdog).
std::optional<std::string> missingDisplayReason();

// "the X display :0", control characters as '?' so that the one line stays one.
std::string displayInUse();

// Where no session bus runs, libdbus would start one (dbus-launch, which
// writes under ~/.dbus); it is told there is none instead.
void keepSessionBusFromBeingStarted();

// Qt 6.8 asks the desktop portal at start-up, which would make the bus start
// one; the program uses no portal.
void keepDesktopPortalFromBeingStarted();

// Alive while the QApplication is made and until the window shows. Qt would
// create a runtime directory where XDG_RUNTIME_DIR names none of the user's
// own: its fallback points at /dev/null meanwhile. Qt's messages and what the
// libraries below it write to standard error are held back until the window
// shows, so that a start that fails or stalls ends in its one line alone
// (ProgramEnd.h), quoting the first of them.
class ApplicationStart {
public:
    ApplicationStart();
    ~ApplicationStart();
    ApplicationStart(const ApplicationStart&) = delete;
    ApplicationStart& operator=(const ApplicationStart&) = delete;

    void applicationMade();

private:
    bool made_ = false;
    bool redirected_ = false;
    std::optional<QByteArray> runtimeDirectory_;
    std::optional<QByteArray> temporaryDirectory_;
};

} // namespace velquarin
