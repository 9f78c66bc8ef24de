#include "window/qt/Velquarin.h"

#include "window/FailureReport.h"
#include "window/qt/EmbeddedImages.h"
#include "window/qt/Form1.h"
#include "window/qt/ProgramEnd.h"
#include "window/qt/StartupEnvironment.h"

#include <QApplication>
#include <QMessageBox>

#include <exception>
#include <memory>
#include <optional>

namespace velquarin {
namespace {

void showFailure(QWidget& form, const QString& message)
{
    const QString title = QString::fromUtf8(form1::failureTitle.data(), qsizetype(form1::failureTitle.size()));
    QMessageBox box(QMessageBox::Critical, title, message, QMessageBox::Ok, &form);
    box.setWindowIcon(programIcon());
    box.exec();
}

} // namespace

int runForm1(QApplication& app, const SerialLookup& lookup)
{
    // Made before anything is shown: a failure here is one of starting, told
    // as the others are.
    std::optional<Form1> made;
    try {
        made.emplace(lookup);
    } catch (const std::exception& error) {
        return cannotShowTheWindow(error.what());
    }
    Form1& form = *made;
    // Queued: the box runs its own event loop, which must not start inside
    // the show or the focus change that ran the handler.
    QObject::connect(
        &form, &Form1::activateFailed, &form,
        [&app, &form](const QString& message) {
            showFailure(form, message);
            app.exit(form1::failureExitStatus);
        },
        Qt::QueuedConnection);
    form.show();
    return app.exec();
}

int runProgram(char* programName, const SerialLookup& lookup)
{
    preferXWaylandOnWayland();
    if (const auto reason = missingDisplayReason())
        return cannotShowTheWindow(*reason);
    keepSessionBusFromBeingStarted();
    int argc = 1;
    char* argv[] = {programName, nullptr};
    std::unique_ptr<QApplication> app;
    {
        const ApplicationStart start;
        app = std::make_unique<QApplication>(argc, argv);
    }
    QApplication::setApplicationName(QStringLiteral("velquarin"));
    QGuiApplication::setDesktopFileName(QStringLiteral("com.tolbrena.velquarin"));
    const int status = runForm1(*app, lookup);
    // Natively on Wayland, putting Qt away may hang for good once a text field
    // has had the focus (Qt 6.4 and 6.8: its Wayland event thread waits for a
    // read that the main thread, waiting for that thread, never makes). With
    // the window closed nothing is left to put away: the program writes
    // nothing, and a Wayland clipboard goes with the program that owns it.
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        endProcessNow(status);
    return status;
}

} // namespace velquarin
