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

// The one line to print when the window cannot be shown because Qt would run
// on X11 (as it does unless told otherwise) and no X display is set or the one
// set does not answer; nothing when it can.
std::optional<std::string> missingDisplayMessage();

// libdbus starts a session bus of its own (dbus-launch, which writes under
// ~/.dbus and leaves dbus-daemon running) when it finds none: no
// DBUS_SESSION_BUS_ADDRESS and no bus socket in XDG_RUNTIME_DIR. Where that is
// so, it is told that there is none. An existing bus is left to be used.
void keepSessionBusFromBeingStarted();

// While alive: Qt's start-up looks for the runtime directory, and creates one
// ($TMPDIR/runtime-$USER, or the one XDG_RUNTIME_DIR names) when
// XDG_RUNTIME_DIR does not name a directory of the user's own with mode 0700.
// Where it does not, Qt's fallback is pointed at /dev/null, under which
// nothing can be created, and Qt's complaints about it are not printed. The
// environment is as before once the object is gone. Create the QApplication
// while one lives.
class RuntimeDirectoryProbe {
public:
    RuntimeDirectoryProbe();
    ~RuntimeDirectoryProbe();
    RuntimeDirectoryProbe(const RuntimeDirectoryProbe&) = delete;
    RuntimeDirectoryProbe& operator=(const RuntimeDirectoryProbe&) = delete;

private:
    bool redirected_ = false;
    std::optional<QByteArray> runtimeDirectory_;
    std::optional<QByteArray> temporaryDirectory_;
};

} // namespace velquarin
