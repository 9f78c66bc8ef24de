#pragma once

#include <QByteArray>

#include <optional>
#include <string>

namespace velquarin {

// What the program settles about its session before it creates its
// QApplication, so that Qt neither aborts nor starts a process or creates a
// directory on a desktop that lacks part of a session (ssh -X, a bare X
// server, su, a container).

// The window's taskbar and frame hints are X11 ones: on a Wayland desktop the
// program runs through XWayland unless the user chose a platform.
void preferXWaylandOnWayland();

// Why the window cannot be shown, when Qt would run on X11 (as it does unless
// told otherwise or given a Wayland display) and no X display is set, or would
// run on Wayland and cannot find the display's socket (XDG_RUNTIME_DIR unset);
// nothing otherwise. A display that is set but refuses the connection is found
// out by Qt itself (see ApplicationStart); one that never answers, by
// StartWatchdog.
std::optional<std::string> missingDisplayReason();

// The display Qt is to show the window on, as "the X display :0" names it,
// with control characters as '?' so that the one line stays one.
std::string displayInUse();

// libdbus starts a session bus of its own (dbus-launch, which writes under
// ~/.dbus and leaves dbus-daemon running) when it finds none: no
// DBUS_SESSION_BUS_ADDRESS and no bus socket in XDG_RUNTIME_DIR. Where that is
// so, it is told that there is none. An existing bus is left to be used.
void keepSessionBusFromBeingStarted();

// Qt 6.8 asks the desktop portal at start-up, which makes the session bus
// start one where none runs; the program uses no portal.
void keepDesktopPortalFromBeingStarted();

// While alive, the QApplication is being made (create it while one lives):
// - Qt's start-up looks for the runtime directory, and creates one
//   ($TMPDIR/runtime-$USER, or the one XDG_RUNTIME_DIR names) when
//   XDG_RUNTIME_DIR does not name a directory of the user's own with mode
//   0700. Where it does not, Qt's fallback is pointed at /dev/null, under
//   which nothing can be created; the environment is as before once the
//   object is gone.
// - Qt's messages are held back and printed when the object goes, but for its
//   complaints about that runtime directory and its notice that it switched
//   to a UTF-8 locale; so is what libraries below Qt write to standard error
//   themselves. Should Qt give up meanwhile, as it does when the display named
//   does not answer or refuses the connection, or when its platform plugin is
//   not installed, the program prints one line instead (ProgramEnd.h), with
//   the first warning Qt gave and the first line the library wrote, and ends
//   with status 1.
// Gives the environment and standard error back once the application is
// made; Qt's messages stay held until the object goes, at the window's
// showing, so that a stall before then ends with its one line alone.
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
