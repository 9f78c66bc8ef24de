#include "window/qt/StartupEnvironment.h"

#include "window/qt/ProgramEnd.h"
#include "window/qt/StandardErrorCapture.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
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
    struct stat status{};
    return !path.isEmpty() && lstat(path.constData(), &status) == 0 && S_ISDIR(status.st_mode)
        && status.st_uid == geteuid() && (status.st_mode & 0777) == 0700;
}

// The checks libdbus makes of $XDG_RUNTIME_DIR/bus before it connects to it.
bool userBusSocketExists()
{
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (runtime.isEmpty())
        return false;
    struct stat status{};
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
    std::optional<StandardErrorCapture> output;
};

HeldMessages& heldMessages()
{
    static HeldMessages messages;
    return messages;
}

// Qt's start-up messages that say nothing to the user: its complaints about
// the runtime directory, which ApplicationStart points elsewhere on purpose,
// and its notice that it switched a locale that is not UTF-8 (LANG unset) to
// one that is, which every text of the program is fine with.
bool saysNothing(const QString& text)
{
    return text.startsWith(QLatin1String("QStandardPaths: ")) || text.startsWith(QLatin1String("Detected locale \""));
}

QString firstLine(const QString& text)
{
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        if (!line.trimmed().isEmpty())
            return line.trimmed();
    }
    return {};
}

// Why Qt gave up, in a line: the first warning it gave, which names what
// failed (its debug and info messages, as QT_DEBUG_PLUGINS adds, only say what
// it tried), else its last words; then the first line that a library below Qt
// wrote itself, which names the cause: the X server's reason for refusing the
// connection, say. Where Qt found no plugin for Wayland, the package to
// install.
QString failureReason(const std::vector<HeldMessage>& held, const QString& fatal, const std::string& written)
{
    const auto warning = std::find_if(held.begin(), held.end(),
        [](const HeldMessage& message) { return message.type == QtWarningMsg || message.type == QtCriticalMsg; });
    QString reason = firstLine(warning != held.end() ? warning->text : fatal);
    if (reason.startsWith(QLatin1String("Could not find the Qt platform plugin \"wayland")))
        return QStringLiteral("Qt's platform plugin for Wayland is not installed (install the package qt6-wayland)");
    const QString cause = firstLine(QString::fromLocal8Bit(written.data(), qsizetype(written.size())));
    if (!cause.isEmpty())
        reason += QStringLiteral(": ") + cause;
    return reason;
}

// Called with the lock held, on Qt's fatal message. Qt aborts once the handler
// returns, and its start is half done: the process ends here, told as any
// other start that shows no window.
[[noreturn]] void giveUp(HeldMessages& messages, const QString& fatal)
{
    const std::string written = messages.output ? messages.output->release() : std::string();
    const QString reason = failureReason(messages.held, fatal, written);
    endProcessNow(cannotShowTheWindow(reason.toLocal8Bit().toStdString()));
}

void holdMessage(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (saysNothing(text))
        return;
    HeldMessages& messages = heldMessages();
    const std::lock_guard<std::mutex> locked(messages.lock);
    if (type == QtFatalMsg)
        giveUp(messages, text);
    messages.held.push_back({type, context.category ? context.category : "", context.file ? context.file : "",
        context.line, context.function ? context.function : "", text});
}

enum class QtPlatform { X11, Wayland, Other };

// Where Qt will run: on X11 unless told otherwise or given a Wayland display.
QtPlatform qtPlatform()
{
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (platform.startsWith("xcb") || (platform.isEmpty() && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")))
        return QtPlatform::X11;
    return platform.startsWith("wayland") || platform.isEmpty() ? QtPlatform::Wayland : QtPlatform::Other;
}

QByteArray waylandDisplay()
{
    return qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ? QByteArray("wayland-0") : qgetenv("WAYLAND_DISPLAY");
}

} // namespace

void preferXWaylandOnWayland()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
        && !qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");
}

std::optional<std::string> missingDisplayReason()
{
    const QtPlatform platform = qtPlatform();
    if (platform == QtPlatform::X11 && qEnvironmentVariableIsEmpty("DISPLAY"))
        return "no X display is set (DISPLAY is empty)";
    // libwayland finds a display by name in XDG_RUNTIME_DIR, which must be an
    // absolute path; a display named by its own absolute path or handed over
    // as a socket (WAYLAND_SOCKET) needs none.
    const QByteArray display = waylandDisplay();
    if (platform == QtPlatform::Wayland && !qgetenv("XDG_RUNTIME_DIR").startsWith('/') && !display.startsWith('/')
        && qEnvironmentVariableIsEmpty("WAYLAND_SOCKET"))
        return "the Wayland display " + display.toStdString() + " cannot be found, since XDG_RUNTIME_DIR is not set";
    return std::nullopt;
}

std::string displayInUse()
{
    std::string named;
    switch (qtPlatform()) {
    case QtPlatform::X11:
        named = "the X display " + qgetenv("DISPLAY").toStdString();
        break;
    case QtPlatform::Wayland:
        named = "the Wayland display " + waylandDisplay().toStdString();
        break;
    case QtPlatform::Other:
        named = "the display of Qt's platform " + qgetenv("QT_QPA_PLATFORM").toStdString();
        break;
    }
    std::replace_if(named.begin(), named.end(), [](char c) { return (c >= 0 && c < ' ') || c == 0x7f; }, '?');
    return named;
}

void keepSessionBusFromBeingStarted()
{
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS") && !userBusSocketExists())
        qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
}

void keepDesktopPortalFromBeingStarted()
{
    qputenv("QT_NO_XDG_DESKTOP_PORTAL", "1");
}

ApplicationStart::ApplicationStart()
{
    HeldMessages& messages = heldMessages();
    {
        const std::lock_guard<std::mutex> locked(messages.lock);
        messages.held.clear();
        messages.output.emplace();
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

void ApplicationStart::applicationMade()
{
    if (made_)
        return;
    made_ = true;
    if (redirected_) {
        restore("XDG_RUNTIME_DIR", runtimeDirectory_);
        restore("TMPDIR", temporaryDirectory_);
    }
    HeldMessages& messages = heldMessages();
    const std::lock_guard<std::mutex> locked(messages.lock);
    // Gives standard error back, and writes to it what was written.
    messages.output.reset();
}

ApplicationStart::~ApplicationStart()
{
    applicationMade();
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
