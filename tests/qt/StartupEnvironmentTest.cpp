#include "window/qt/StartupEnvironment.h"

#include "window/qt/ProgramEnd.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace velquarin {
namespace {

// Sets environment variables for one test and puts back what was there.
class ScopedEnvironment {
public:
    // No value means the variable is unset, which is distinct from set but empty. The name is kept
    // as a pointer until destruction, so it must be a literal or live as long.
    void set(const char* name, const std::optional<QByteArray>& value)
    {
        saved_.push_back({name, qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt});
        if (value)
            qputenv(name, *value);
        else
            qunsetenv(name);
    }
    ~ScopedEnvironment()
    {
        // Goes backwards so that a variable set twice ends with its oldest value: from a, setting
        // b and then c saves a and b, and putting back b and then a leaves a.
        for (auto entry = saved_.rbegin(); entry != saved_.rend(); ++entry) {
            if (entry->second)
                qputenv(entry->first, *entry->second);
            else
                qunsetenv(entry->first);
        }
    }

private:
    std::vector<std::pair<const char*, std::optional<QByteArray>>> saved_;
};

// Tells an unset variable from an empty one; the arrays qgetenv gives for the two compare equal.
std::optional<QByteArray> environmentValue(const char* name)
{
    return qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt;
}

// A socket file, as a session bus leaves in its runtime directory.
void bindSocket(const QString& path)
{
    const int socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(socket, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The structure starts zeroed and its last byte is left alone, so the path stays terminated; a
    // longer path would be cut.
    std::strncpy(address.sun_path, QFile::encodeName(path).constData(), sizeof(address.sun_path) - 1);
    ASSERT_EQ(bind(socket, reinterpret_cast<const sockaddr*>(&address), sizeof(address)), 0);
    // Closing the descriptor leaves the socket file in the directory, with nobody listening on it.
    close(socket);
}

// What the test puts at the name bus in the runtime directory; with Unset, XDG_RUNTIME_DIR itself
// is absent.
enum class RuntimeDirectory { Unset, WithBusSocket, WithBusFile, Empty };

struct BusCase {
    const char* name;
    std::optional<QByteArray> address;
    RuntimeDirectory runtime;
    // The address expected after the call; no value means the variable must still be unset.
    std::optional<QByteArray> addressAfter;
};

// GoogleTest finds this by the argument's type and prints the case's name instead of its raw
// bytes.
void PrintTo(const BusCase& bus, std::ostream* out)
{
    *out << bus.name;
}

class SessionBus : public testing::TestWithParam<BusCase> {};

TEST_P(SessionBus, IsUsedWhereOneExistsAndNeverStarted)
{
    // Declared first, so the directory is removed after the environment and the file in it are
    // done with.
    QTemporaryDir runtime;
    ASSERT_TRUE(runtime.isValid());
    ScopedEnvironment environment;
    environment.set("DBUS_SESSION_BUS_ADDRESS", GetParam().address);
    const RuntimeDirectory kind = GetParam().runtime;
    environment.set("XDG_RUNTIME_DIR",
        kind == RuntimeDirectory::Unset ? std::nullopt : std::optional(QFile::encodeName(runtime.path())));
    const QString bus = runtime.filePath(QStringLiteral("bus"));
    if (kind == RuntimeDirectory::WithBusSocket)
        bindSocket(bus);
    // This only names the file; it comes into being when opened, in the one case that wants an
    // ordinary file there.
    QFile file(bus);
    if (kind == RuntimeDirectory::WithBusFile) {
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }

    keepSessionBusFromBeingStarted();
    EXPECT_EQ(environmentValue("DBUS_SESSION_BUS_ADDRESS"), GetParam().addressAfter);
}

// An address that is given stays, and a socket in the runtime directory leaves the variable unset.
// In the other cases, including an empty address or an ordinary file named bus, the address
// becomes "disabled:". The case names become part of the test names, so they must be unique and
// alphanumeric.
INSTANTIATE_TEST_SUITE_P(Sessions, SessionBus,
    testing::Values(BusCase{"AddressGiven", "unix:path=/run/bus", RuntimeDirectory::Unset, "unix:path=/run/bus"},
        BusCase{"BusInTheRuntimeDirectory", std::nullopt, RuntimeDirectory::WithBusSocket, std::nullopt},
        BusCase{"NoRuntimeDirectory", std::nullopt, RuntimeDirectory::Unset, "disabled:"},
        BusCase{"NoBusInTheRuntimeDirectory", std::nullopt, RuntimeDirectory::Empty, "disabled:"},
        BusCase{"BusThatIsNoSocket", std::nullopt, RuntimeDirectory::WithBusFile, "disabled:"},
        BusCase{"EmptyAddress", "", RuntimeDirectory::Empty, "disabled:"}),
    [](const testing::TestParamInfo<BusCase>& info) { return std::string(info.param.name); });

// The environment a start finds, and the line it ends with before Qt starts.
struct DisplayCase {
    const char* name;
    // The values of QT_QPA_PLATFORM, DISPLAY, WAYLAND_DISPLAY and XDG_RUNTIME_DIR, in this order;
    // no value leaves the variable unset.
    std::optional<QByteArray> platform;
    std::optional<QByteArray> x11;
    std::optional<QByteArray> wayland;
    std::optional<QByteArray> runtime;
    // No value where a display can be expected and the start should go on.
    std::optional<std::string> line;
};

void PrintTo(const DisplayCase& display, std::ostream* out)
{
    *out << display.name;
}

class MissingDisplay : public testing::TestWithParam<DisplayCase> {};

TEST_P(MissingDisplay, IsToldInOneLineBeforeQtStarts)
{
    const DisplayCase& display = GetParam();
    ScopedEnvironment environment;
    environment.set("QT_QPA_PLATFORM", display.platform);
    environment.set("DISPLAY", display.x11);
    environment.set("WAYLAND_DISPLAY", display.wayland);
    environment.set("XDG_RUNTIME_DIR", display.runtime);
    // Cleared in every case, so that a value inherited from the session running the tests cannot
    // change the outcome.
    environment.set("WAYLAND_SOCKET", std::nullopt);
    const auto reason = missingDisplayReason();
    EXPECT_EQ(reason ? std::optional(cannotShowTheWindowLine(*reason)) : std::nullopt, display.line);
}

const std::string noX11 = "velquarin: cannot show the window: no X display is set (DISPLAY is empty)";
const std::string noRuntime
    = "velquarin: cannot show the window: the Wayland display wayland-1 cannot be found, since XDG_RUNTIME_DIR is not "
      "set";

// A Wayland display given by name needs an absolute runtime directory, so "run" counts as not set,
// while one given by its full path needs none. A platform chosen explicitly decides which display
// is looked for: xcb with only a Wayland display still reports the missing X display. Without
// WAYLAND_DISPLAY the name is wayland-0.
INSTANTIATE_TEST_SUITE_P(Environments, MissingDisplay,
    testing::Values(DisplayCase{"NoDisplayAtAll", std::nullopt, std::nullopt, std::nullopt, "/run/user/0", noX11},
        DisplayCase{"EmptyDisplay", std::nullopt, "", std::nullopt, "/run/user/0", noX11},
        DisplayCase{"X11", std::nullopt, ":0", std::nullopt, std::nullopt, std::nullopt},
        DisplayCase{"X11ChosenOnWayland", "xcb", std::nullopt, "wayland-1", "/run/user/0", noX11},
        DisplayCase{"Wayland", std::nullopt, std::nullopt, "wayland-1", "/run/user/0", std::nullopt},
        DisplayCase{"WaylandWithoutRuntimeDirectory", std::nullopt, std::nullopt, "wayland-1", std::nullopt, noRuntime},
        DisplayCase{"WaylandWithARelativeRuntimeDirectory", std::nullopt, std::nullopt, "wayland-1", "run", noRuntime},
        DisplayCase{
            "WaylandByItsPath", std::nullopt, std::nullopt, "/run/user/0/wayland-1", std::nullopt, std::nullopt},
        DisplayCase{"WaylandChosenWithoutRuntimeDirectory", "wayland", ":0", std::nullopt, std::nullopt,
            "velquarin: cannot show the window: the Wayland display wayland-0 cannot be found, since XDG_RUNTIME_DIR "
            "is not set"}),
    [](const testing::TestParamInfo<DisplayCase>& info) { return std::string(info.param.name); });

// The display a start that stalls names, for the environment it finds.
struct DisplayNameCase {
    const char* name;
    std::optional<QByteArray> platform;
    std::optional<QByteArray> x11;
    std::optional<QByteArray> wayland;
    std::string named;
};

void PrintTo(const DisplayNameCase& display, std::ostream* out)
{
    *out << display.name;
}

class DisplayInUse : public testing::TestWithParam<DisplayNameCase> {};

TEST_P(DisplayInUse, IsTheOneQtIsToUse)
{
    const DisplayNameCase& display = GetParam();
    ScopedEnvironment environment;
    environment.set("QT_QPA_PLATFORM", display.platform);
    environment.set("DISPLAY", display.x11);
    environment.set("WAYLAND_DISPLAY", display.wayland);
    EXPECT_EQ(displayInUse(), display.named);
}

INSTANTIATE_TEST_SUITE_P(Environments, DisplayInUse,
    testing::Values(DisplayNameCase{"X11", std::nullopt, "127.0.0.1:50", std::nullopt, "the X display 127.0.0.1:50"},
        DisplayNameCase{"X11ChosenOnWayland", "xcb", ":1", "wayland-1", "the X display :1"},
        DisplayNameCase{"Wayland", std::nullopt, std::nullopt, "wayland-1", "the Wayland display wayland-1"},
        DisplayNameCase{"WaylandChosenWithoutName", "wayland", ":1", std::nullopt, "the Wayland display wayland-0"},
        DisplayNameCase{"OtherPlatform", "offscreen", ":1", std::nullopt, "the display of Qt's platform offscreen"},
        DisplayNameCase{"ControlCharactersInTheName", std::nullopt, QByteArray(":1\n\x1b[2J\x7f"), std::nullopt,
            "the X display :1??[2J?"}),
    [](const testing::TestParamInfo<DisplayNameCase>& info) { return std::string(info.param.name); });

TEST(ApplicationStart, LeavesAUsableRuntimeDirectoryAlone)
{
    QTemporaryDir runtime;
    ASSERT_TRUE(runtime.isValid());
    // Access for the owner alone, as a runtime directory must have; the case with /tmp below is
    // the opposite.
    ASSERT_EQ(chmod(QFile::encodeName(runtime.path()).constData(), 0700), 0);
    ScopedEnvironment environment;
    environment.set("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    environment.set("TMPDIR", "/var/tmp");
    {
        const ApplicationStart start;
        EXPECT_EQ(environmentValue("XDG_RUNTIME_DIR"), QFile::encodeName(runtime.path()));
        EXPECT_EQ(environmentValue("TMPDIR"), "/var/tmp");
    }
    // Checked again once the start has ended, since its end is where changed variables are put
    // back.
    EXPECT_EQ(environmentValue("TMPDIR"), "/var/tmp");
}

struct UnusableCase {
    const char* name;
    std::optional<QByteArray> runtime;
    std::optional<QByteArray> temporary;
};

void PrintTo(const UnusableCase& unusable, std::ostream* out)
{
    *out << unusable.name;
}

class UnusableRuntimeDirectory : public testing::TestWithParam<UnusableCase> {};

// /dev/null is no directory, so nothing can be created below it. The inner block ends the start
// before the last two checks, which therefore see what the start itself restored and not the work
// of ScopedEnvironment.
TEST_P(UnusableRuntimeDirectory, PointsQtsFallbackWhereNothingCanBeCreatedUntilTheStartEnds)
{
    ScopedEnvironment environment;
    environment.set("XDG_RUNTIME_DIR", GetParam().runtime);
    environment.set("TMPDIR", GetParam().temporary);
    {
        const ApplicationStart start;
        EXPECT_EQ(environmentValue("XDG_RUNTIME_DIR"), std::nullopt);
        EXPECT_EQ(environmentValue("TMPDIR"), "/dev/null");
    }
    EXPECT_EQ(environmentValue("XDG_RUNTIME_DIR"), GetParam().runtime);
    EXPECT_EQ(environmentValue("TMPDIR"), GetParam().temporary);
}

// Covers a variable that is unset, a path that does not exist and a directory open to other users,
// with TMPDIR both set and unset, since each state has to come back.
INSTANTIATE_TEST_SUITE_P(RuntimeDirectories, UnusableRuntimeDirectory,
    testing::Values(UnusableCase{"Unset", std::nullopt, std::nullopt},
        UnusableCase{"UnsetWithTemporaryDirectory", std::nullopt, "/var/tmp"},
        UnusableCase{"Missing", "/nonexistent/runtime", std::nullopt},
        UnusableCase{"SharedWithOthers", "/tmp", "/var/tmp"}),
    [](const testing::TestParamInfo<UnusableCase>& info) { return std::string(info.param.name); });

// What reached the message handler that was installed before.
std::vector<QString> printed;

// A Qt message handler is a plain function without a context argument, so the texts go to a
// variable outside it.
void recordMessage(QtMsgType, const QMessageLogContext&, const QString& text)
{
    printed.push_back(text);
}

// Qt 6.8's notice where LANG is unset.
constexpr const char* localeNotice
    = "Detected locale \"C\" with character encoding \"ANSI_X3.4-1968\", which is not UTF-8.\n"
      "Qt depends on a UTF-8 locale, and has switched to \"C.UTF-8\" instead.\n"
      "If this causes problems, reconfigure your locale. See the locale(1) manual\n"
      "for more information.";

TEST(ApplicationStart, HoldsQtsMessagesBackUntilItEndsAndDropsTheRuntimeDirectoryAndLocaleNotices)
{
    // The list outlives a single test, so a repeated run would otherwise find the earlier texts.
    printed.clear();
    // Installed before the start is created, so this is the handler that the held messages must
    // reach when the start ends.
    const QtMessageHandler before = qInstallMessageHandler(recordMessage);
    {
        const ApplicationStart start;
        qWarning("first");
        qWarning("QStandardPaths: XDG_RUNTIME_DIR not set, defaulting to '/dev/null/runtime-root'");
        qWarning("%s", localeNotice);
        qInfo("second");
        EXPECT_TRUE(printed.empty()) << "printed before the application exists";
    }
    // Put back before the comparison, so that later messages no longer land in the list.
    qInstallMessageHandler(before);
    EXPECT_EQ(printed, (std::vector<QString>{"first", "second"}));
}

// The text goes through "%s" so that a percent sign in it is not taken for a conversion. Any type
// not listed, a fatal one included, is sent as a warning; the test calls qFatal itself.
void say(QtMsgType type, const char* text)
{
    switch (type) {
    case QtDebugMsg:
        qDebug("%s", text);
        break;
    case QtInfoMsg:
        qInfo("%s", text);
        break;
    case QtCriticalMsg:
        qCritical("%s", text);
        break;
    default:
        qWarning("%s", text);
        break;
    }
}

// An extended regular expression that matches the text alone.
std::string literally(const std::string& text)
{
    // Puts a backslash before each character with a special meaning, so "a.b" becomes "a\.b" and
    // the dot matches only a dot.
    std::string pattern;
    for (const char c : text) {
        if (std::strchr("\\^$.|?*+()[]{}", c) != nullptr)
            pattern += '\\';
        pattern += c;
    }
    return pattern;
}

// Writes to the descriptor itself, as a C library would, so the text does not pass through Qt's
// message handler.
void writeToStandardError(const std::string& text)
{
    ASSERT_EQ(write(STDERR_FILENO, text.data(), text.size()), ssize_t(text.size()));
}

// What Qt and the libraries below it say while it starts, and the one line the
// program prints when Qt gives up.
struct GivingUp {
    const char* name;
    // Sent through Qt's logging in this order, after the text in written has gone to standard
    // error directly.
    std::vector<std::pair<QtMsgType, const char*>> messages;
    // Must not be null, since a std::string is made from it; empty where no library writes
    // anything.
    const char* written;
    // Expected without its newline, which the test adds.
    const char* line;
};

void PrintTo(const GivingUp& givingUp, std::ostream* out)
{
    *out << givingUp.name;
}

class GivingUpAtTheStart : public testing::TestWithParam<GivingUp> {};

// Qt's fatal text in two paragraphs; the expected line keeps only the first, up to the blank line.
const char* const noPlugin = "This application failed to start because no Qt platform plugin could be initialized. "
                             "Reinstalling the application may fix this problem.\n\nAvailable platform plugins are: "
                             "offscreen, xcb.";

TEST_P(GivingUpAtTheStart, PrintsOneLineWithTheRealReasonAndEndsWithStatusOne)
{
    // This style starts the test program anew for the child instead of only forking, so the child
    // passes through main again before it reaches the statement.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const GivingUp& givingUp = GetParam();
    // What the test program itself printed on its way comes before the mark.
    const std::string mark = "the start begins\n";
    // The mark is written before the start exists, so it is not held back. The pattern joins mark
    // and line and is anchored at the end, so any extra output between or after them fails the
    // test. Status 1 also shows that the process ended in an orderly way, where qFatal by itself
    // would abort.
    EXPECT_EXIT(
        {
            writeToStandardError(mark);
            const ApplicationStart start;
            writeToStandardError(givingUp.written);
            for (const auto& [type, text] : givingUp.messages)
                say(type, text);
            qFatal("%s", noPlugin);
        },
        testing::ExitedWithCode(1), literally(mark + givingUp.line + "\n") + "$");
}

// A warning takes precedence over Qt's fatal text, while debug and info messages and the locale
// notice are passed over. Text written directly by a library is appended after a colon, without
// its trailing newlines. In the last case the missing Wayland plugin wins over the later warning
// about the X display. With no warning at all, the first paragraph of the fatal text remains.
INSTANTIATE_TEST_SUITE_P(Starts, GivingUpAtTheStart,
    testing::Values(GivingUp{"QtsLastWordsWhereItWarnedOfNothing", {}, "",
                        "velquarin: cannot show the window: This application failed to start because no Qt platform "
                        "plugin could be initialized. Reinstalling the application may fix this problem."},
        GivingUp{"TheDisplayThatDoesNotAnswer",
            {{QtWarningMsg, "could not connect to display :65000"},
                {QtInfoMsg, "Could not load the Qt platform plugin \"xcb\" in \"\" even though it was found."}},
            "", "velquarin: cannot show the window: could not connect to display :65000"},
        // QT_DEBUG_PLUGINS=1
        GivingUp{"QtsWarningRatherThanItsDebugMessages",
            {{QtDebugMsg, "checking directory path \"/usr/lib/x86_64-linux-gnu/qt6/plugins/platforms\" ..."},
                {QtDebugMsg, "looking at \"libqxcb.so\""}, {QtWarningMsg, "could not connect to display :65000"}},
            "", "velquarin: cannot show the window: could not connect to display :65000"},
        // libxcb writes the X server's reason itself.
        GivingUp{"TheXServersReasonForRefusing", {{QtWarningMsg, "could not connect to display :5"}},
            "Authorization required, but no authorization protocol specified\n\n",
            "velquarin: cannot show the window: could not connect to display :5: Authorization required, but no "
            "authorization protocol specified"},
        GivingUp{"NotTheLocaleNotice",
            {{QtWarningMsg, localeNotice}, {QtWarningMsg, "could not connect to display :65000"}}, "",
            "velquarin: cannot show the window: could not connect to display :65000"},
        GivingUp{"ThePackageWhereQtHasNoWaylandPlugin",
            {{QtWarningMsg, "Could not find the Qt platform plugin \"wayland\" in \"\""},
                {QtWarningMsg, "could not connect to display "}},
            "",
            "velquarin: cannot show the window: Qt's platform plugin for Wayland is not installed (install the "
            "package qt6-wayland)"}),
    [](const testing::TestParamInfo<GivingUp>& info) { return std::string(info.param.name); });

} // namespace
} // namespace velquarin
