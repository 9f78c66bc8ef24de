#include "window/qt/Velquarin.h"

#include "window/FailureReport.h"
#include "window/qt/EmbeddedImages.h"
#include "window/qt/Form1.h"
#include "window/qt/ProgramEnd.h"
#include "window/qt/StartWatchdog.h"
#include "window/qt/StartupEnvironment.h"

#include <QApplication>
#include <QEvent>
#include <QMessageBox>
#include <QWindow>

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

// At Form1's first exposure, wherever it is handled (the show may run an
// event loop of its own): the watchdog is disarmed and Qt's held messages go.
class FirstExposure : public QObject {
public:
    FirstExposure(StartWatchdog& watchdog, std::optional<ApplicationStart>& start)
        : watchdog_(watchdog)
        , start_(start)
    {
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Expose && watched->isWindowType() && static_cast<QWindow*>(watched)->isExposed()) {
            watchdog_.windowShown();
            start_.reset();
            qApp->removeEventFilter(this);
        }
        return false;
    }

private:
    StartWatchdog& watchdog_;
    std::optional<ApplicationStart>& start_;
};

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
    keepDesktopPortalFromBeingStarted();
    // Armed until the window is shown: a display that never answers, or a
    // start that stalls, ends in the one line as well.
    StartWatchdog watchdog(displayInUse());
    int argc = 1;
    char* argv[] = {programName, nullptr};
    std::optional<ApplicationStart> start(std::in_place);
    const auto app = std::make_unique<QApplication>(argc, argv);
    start->applicationMade();
    watchdog.displayAnswered();
    FirstExposure firstExposure(watchdog, start);
    app->installEventFilter(&firstExposure);
    QApplication::setApplicationName(QStringLiteral("velquarin"));
    QGuiApplication::setDesktopFileName(QStringLiteral("com.tolbrena.velquarin"));
    const int status = runForm1(*app, lookup);
    start.reset();
    // Natively on Wayland, putting Qt away may hang once a text field has had
    // the focus (Qt 6.4 and 6.8, a deadlock of its event thread); with the
    // window closed there is nothing left to put away.
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        endProcessNow(status);
    return status;
}

} // namespace velquarin
