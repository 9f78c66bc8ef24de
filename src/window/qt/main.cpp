#include "drives/linux/LinuxDriveService.h"
#include "window/qt/Velquarin.h"

#include <QApplication>

namespace {

// The window's taskbar and frame hints are X11 ones: on a Wayland desktop the
// program runs through XWayland unless the user chose a platform.
void preferXWaylandOnWayland()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
        && !qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");
}

} // namespace

int main(int, char** argv)
{
    preferXWaylandOnWayland();
    // The command line is ignored, Qt's own options included: only the
    // program's name reaches QApplication.
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    QApplication::setApplicationName(QStringLiteral("velquarin"));
    QGuiApplication::setDesktopFileName(QStringLiteral("com.tolbrena.velquarin"));
    return velquarin::runVelquarin(app, velquarin::DriveSerialLookup(velquarin::linuxDriveServiceFactory()));
}
