#include "window/qt/Velquarin.h"

#include "window/qt/Form1.h"

#include <QApplication>
#include <QIcon>
#include <QMessageBox>

namespace velquarin {
namespace {

constexpr int failureExitStatus = 1;

void showFailure(QWidget& form, const QString& message)
{
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Velquarin 2000"), message, QMessageBox::Ok, &form);
    box.exec();
}

} // namespace

int runVelquarin(QApplication& app, const DriveSerialLookup& lookup)
{
    app.setWindowIcon(QIcon(QStringLiteral(":/velquarin-photo.jpg")));
    Form1 form(lookup);
    // Queued: the box runs its own event loop, which must not start inside
    // Qt's focus change that ran the handler.
    QObject::connect(
        &form, &Form1::activateFailed, &form,
        [&app, &form](const QString& message) {
            showFailure(form, message);
            app.exit(failureExitStatus);
        },
        Qt::QueuedConnection);
    form.showCentred();
    return app.exec();
}

} // namespace velquarin
