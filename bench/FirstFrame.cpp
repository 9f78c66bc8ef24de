/*
 * Watches every event of the application from a filter on qApp until a top-level window whose
 * Text1 has been filled is about to paint. It then posts a User event to itself, and handling that
 * event makes one round trip to the X server and ends the process with status 0.
 */
#include "FirstFrame.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <QWidget>

#include <xcb/xcb.h>

#include <cstdlib>

namespace velquarin::bench {
namespace {

class FirstFrameWatcher final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !painted_ && showsSerials(watched)) {
            painted_ = true;
            // Posted events run after the paint in progress has been flushed
            // to the window system.
            QCoreApplication::postEvent(this, new QEvent(QEvent::User));
        }
        return false;
    }

    bool event(QEvent* event) override
    {
        if (event->type() != QEvent::User)
            return QObject::event(event);
        auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        // X handles one connection's requests in order, so this reply, freed unread, comes only
        // after the frame's own requests.
        if (xcb_connection_t* connection = x11 ? x11->connection() : nullptr)
            std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
        // Runs no destructors or exit handlers, so tear-down adds nothing to the measured time.
        std::_Exit(0);
    }

private:
    static bool showsSerials(QObject* watched)
    {
        auto* window = qobject_cast<QWidget*>(watched);
        if (window == nullptr || !window->isWindow())
            return false;
        const auto* text1 = window->findChild<QLineEdit*>(QStringLiteral("Text1"));
        return text1 != nullptr && text1->text() != QLatin1String("Text1");
    }

    bool painted_ = false;
};

} // namespace

void exitAfterFirstFrame()
{
    qApp->installEventFilter(new FirstFrameWatcher(qApp));
}

} // namespace velquarin::bench
