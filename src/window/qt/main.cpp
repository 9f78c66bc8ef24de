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

// Arguments are ignored.
int main(int argc, char** argv)
{
    preferXWaylandOnWayland();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("velquarin"));
    QGuiApplication::setDesktopFileName(QStringLiteral("com.tolbrena.velquarin"));
    return velquarin::runVelquarin(app, velquarin::DriveSerialLookup(velquarin::linuxDriveServiceFactory()));
}
