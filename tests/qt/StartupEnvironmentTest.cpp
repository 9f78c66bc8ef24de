#include "window/qt/StartupEnvironment.h"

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
    std::strncpy(address.sun_path, QFile::encodeName(path).constData(), sizeof(address.sun_path) - 1);
    ASSERT_EQ(bind(socket, reinterpret_cast<const sockaddr*>(&address), sizeof(address)), 0);
    close(socket);
}

enum class RuntimeDirectory { Unset, WithBusSocket, WithBusFile, Empty };

struct BusCase {
    const char* name;
    std::optional<QByteArray> address;
    RuntimeDirectory runtime;
    std::optional<QByteArray> addressAfter;
};

void PrintTo(const BusCase& bus, std::ostream* out)
{
    *out << bus.name;
}

class SessionBus : public testing::TestWithParam<BusCase> {};

TEST_P(SessionBus, IsUsedWhereOneExistsAndNeverStarted)
{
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
    QFile file(bus);
    if (kind == RuntimeDirectory::WithBusFile) {
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }

    keepSessionBusFromBeingStarted();
    EXPECT_EQ(environmentValue("DBUS_SESSION_BUS_ADDRESS"), GetParam().addressAfter);
}

INSTANTIATE_TEST_SUITE_P(Sessions, SessionBus,
    testing::Values(BusCase{"AddressGiven", "unix:path=/run/bus", RuntimeDirectory::Unset, "unix:path=/run/bus"},
        BusCase{"BusInTheRuntimeDirectory", std::nullopt, RuntimeDirectory::WithBusSocket, std::nullopt},
        BusCase{"NoRuntimeDirectory", std::nullopt, RuntimeDirectory::Unset, "disabled:"},
        BusCase{"NoBusInTheRuntimeDirectory", std::nullopt, RuntimeDirectory::Empty, "disabled:"},
        BusCase{"BusThatIsNoSocket", std::nullopt, RuntimeDirectory::WithBusFile, "disabled:"},
        BusCase{"EmptyAddress", "", RuntimeDirectory::Empty, "disabled:"}),
    [](const testing::TestParamInfo<BusCase>& info) { return std::string(info.param.name); });

TEST(ApplicationStart, LeavesAUsableRuntimeDirectoryAlone)
{
    QTemporaryDir runtime;
    ASSERT_TRUE(runtime.isValid());
    ASSERT_EQ(chmod(QFile::encodeName(runtime.path()).constData(), 0700), 0);
    ScopedEnvironment environment;
    environment.set("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    environment.set("TMPDIR", "/var/tmp");
    {
        const ApplicationStart start;
        EXPECT_EQ(environmentValue("XDG_RUNTIME_DIR"), QFile::encodeName(runtime.path()));
        EXPECT_EQ(environmentValue("TMPDIR"), "/var/tmp");
    }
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

INSTANTIATE_TEST_SUITE_P(RuntimeDirectories, UnusableRuntimeDirectory,
    testing::Values(UnusableCase{"Unset", std::nullopt, std::nullopt},
        UnusableCase{"UnsetWithTemporaryDirectory", std::nullopt, "/var/tmp"},
        UnusableCase{"Missing", "/nonexistent/runtime", std::nullopt},
        UnusableCase{"SharedWithOthers", "/tmp", "/var/tmp"}),
    [](const testing::TestParamInfo<UnusableCase>& info) { return std::string(info.param.name); });

// What reached the message handler that was installed before.
std::vector<QString> printed;

void recordMessage(QtMsgType, const QMessageLogContext&, const QString& text)
{
    printed.push_back(text);
}

TEST(ApplicationStart, HoldsQtsMessagesBackUntilItEndsAndDropsTheRuntimeDirectoryComplaints)
{
    printed.clear();
    const QtMessageHandler before = qInstallMessageHandler(recordMessage);
    {
        const ApplicationStart start;
        qWarning("first");
        qWarning("QStandardPaths: XDG_RUNTIME_DIR not set, defaulting to '/dev/null/runtime-root'");
        qInfo("second");
        EXPECT_TRUE(printed.empty()) << "printed before the application exists";
    }
    qInstallMessageHandler(before);
    EXPECT_EQ(printed, (std::vector<QString>{"first", "second"}));
}

} // namespace
} // namespace velquarin
