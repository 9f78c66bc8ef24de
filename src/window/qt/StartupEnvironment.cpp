#include "window/qt/StartupEnvironment.h"

#include "window/FailureReport.h"

#include <QString>
#include <QtGlobal>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <vector>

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

struct HeldMessage {
    QtMsgType type;
    std::string category;
    std::string file;
    int line;
    std::string function;
    QString text;
};

// A message handler is a plain function, so what it keeps lives here, used
// while an ApplicationStart lives. Qt's own threads may report too.
struct HeldMessages {
    std::mutex lock;
    QtMessageHandler previous = nullptr;
    std::vector<HeldMessage> held;
};

HeldMessages& heldMessages()
{
    static HeldMessages messages;
    return messages;
}

[[noreturn]] void giveUp(const QString& reason)
{
    const QString firstLine = reason.section(QLatin1Char('\n'), 0, 0).trimmed();
    std::fprintf(stderr, "velquarin: cannot show the window: %s\n", firstLine.toLocal8Bit().constData());
    std::fflush(stderr);
    std::_Exit(form1::failureExitStatus);
}

void holdMessage(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (text.startsWith(QLatin1String("QStandardPaths: ")))
        return;
    HeldMessages& messages = heldMessages();
    const std::lock_guard<std::mutex> locked(messages.lock);
    if (type == QtFatalMsg)
        giveUp(messages.held.empty() ? text : messages.held.front().text);
    messages.held.push_back({type, context.category ? context.category : "", context.file ? context.file : "",
        context.line, context.function ? context.function : "", text});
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
    if (!onX11 || !qEnvironmentVariableIsEmpty("DISPLAY"))
        return std::nullopt;
    return "velquarin: cannot show the window: no X display is set (DISPLAY is empty)";
}

void keepSessionBusFromBeingStarted()
{
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS") && !userBusSocketExists())
        qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
}

ApplicationStart::ApplicationStart()
{
    HeldMessages& messages = heldMessages();
    {
        const std::lock_guard<std::mutex> locked(messages.lock);
        messages.held.clear();
    }
    messages.previous = qInstallMessageHandler(holdMessage);
    if (usableRuntimeDirectory(qgetenv("XDG_RUNTIME_DIR")))
        return;
    redirected_ = true;
    runtimeDirectory_ = environmentValue("XDG_RUNTIME_DIR");
    temporaryDirectory_ = environmentValue("TMPDIR");
    qunsetenv("XDG_RUNTIME_DIR");
    qputenv("TMPDIR", "/dev/null");
}

ApplicationStart::~ApplicationStart()
{
    if (redirected_) {
        restore("XDG_RUNTIME_DIR", runtimeDirectory_);
        restore("TMPDIR", temporaryDirectory_);
    }
    HeldMessages& messages = heldMessages();
    qInstallMessageHandler(messages.previous);
    std::vector<HeldMessage> held;
    {
        const std::lock_guard<std::mutex> locked(messages.lock);
        held.swap(messages.held);
    }
    for (const HeldMessage& message : held) {
        const QMessageLogContext context(
            message.file.c_str(), message.line, message.function.c_str(), message.category.c_str());
        messages.previous(message.type, context, message.text);
    }
}

} // namespace velquarin
