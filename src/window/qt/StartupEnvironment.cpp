#include "window/qt/StartupEnvironment.h"

#include <QString>
#include <QtGlobal>

#include <xcb/xcb.h>

#include <sys/stat.h>
#include <unistd.h>

namespace velquarin {
namespace {

std::optional<QByteArray> environmentValue(const char* name)
{
    if (!qEnvironmentVariableIsSet(name))
        return std::nullopt;
    return qgetenv(name);
}

void restore(const char* name, const std::optional<QByteArray>& value)
{
    if (value)
        qputenv(name, *value);
    else
        qunsetenv(name);
}

// The checks Qt makes of a runtime directory, short of creating it or changing
// its mode.
bool usableRuntimeDirectory(const QByteArray& path)
{
    struct stat status {};
    return !path.isEmpty() && lstat(path.constData(), &status) == 0 && S_ISDIR(status.st_mode)
        && status.st_uid == geteuid() && (status.st_mode & 0777) == 0700;
}

// The checks libdbus makes of $XDG_RUNTIME_DIR/bus before it connects to it.
bool userBusSocketExists()
{
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (runtime.isEmpty())
        return false;
    struct stat status {};
    return lstat((runtime + "/bus").constData(), &status) == 0 && status.st_uid == getuid() && S_ISSOCK(status.st_mode);
}

// A message handler is a plain function, so what it hands on to lives here.
QtMessageHandler handlerBeforeProbe = nullptr;

void dropRuntimeDirectoryComplaints(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (message.startsWith(QLatin1String("QStandardPaths: ")))
        return;
    if (handlerBeforeProbe)
        handlerBeforeProbe(type, context, message);
}

} // namespace

void preferXWaylandOnWayland()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
        && !qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");
}

std::optional<std::string> missingDisplayMessage()
{
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    const bool onX11
        = platform.startsWith("xcb") || (platform.isEmpty() && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"));
    if (!onX11)
        return std::nullopt;
    const QByteArray display = qgetenv("DISPLAY");
    if (display.isEmpty())
        return "velquarin: cannot show the window: no X display is set (DISPLAY is empty)";
    xcb_connection_t* connection = xcb_connect(display.constData(), nullptr);
    const bool answers = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    if (answers)
        return std::nullopt;
    return "velquarin: cannot show the window: X display " + display.toStdString() + " cannot be opened";
}

void keepSessionBusFromBeingStarted()
{
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS") && !userBusSocketExists())
        qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
}

RuntimeDirectoryProbe::RuntimeDirectoryProbe()
{
    if (usableRuntimeDirectory(qgetenv("XDG_RUNTIME_DIR")))
        return;
    redirected_ = true;
    runtimeDirectory_ = environmentValue("XDG_RUNTIME_DIR");
    temporaryDirectory_ = environmentValue("TMPDIR");
    qunsetenv("XDG_RUNTIME_DIR");
    qputenv("TMPDIR", "/dev/null");
    handlerBeforeProbe = qInstallMessageHandler(dropRuntimeDirectoryComplaints);
}

RuntimeDirectoryProbe::~RuntimeDirectoryProbe()
{
    if (!redirected_)
        return;
    qInstallMessageHandler(handlerBeforeProbe);
    handlerBeforeProbe = nullptr;
    restore("XDG_RUNTIME_DIR", runtimeDirectory_);
    restore("TMPDIR", temporaryDirectory_);
}

} // namespace velquarin
