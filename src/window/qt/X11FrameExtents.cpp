#include "window/qt/X11FrameExtents.h"

#include "window/qt/X11Properties.h"

#include <QWidget>

#include <algorithm>
#include <chrono>
#include <thread>

namespace velquarin {
namespace {

// Window managers answer within a fraction of a millisecond; one that does not
// answer at all must not hold up the window for long.
constexpr auto answerTimeout = std::chrono::milliseconds(200);
constexpr auto pollInterval = std::chrono::microseconds(100);

bool offersFrameExtentsRequest(
    xcb_connection_t* connection, xcb_window_t root, xcb_atom_t supportedAtom, xcb_atom_t request)
{
    const auto supported = x11::property32(connection, root, supportedAtom, XCB_ATOM_ATOM);
    return std::find(supported.begin(), supported.end(), request) != supported.end();
}

void sendFrameExtentsRequest(xcb_connection_t* connection, xcb_window_t root, xcb_window_t window, xcb_atom_t request)
{
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = request;
    xcb_send_event(connection, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
        reinterpret_cast<const char*>(&message));
    xcb_flush(connection);
}

} // namespace

std::optional<QMargins> frameExtentsBeforeMapping(QWidget& window)
{
    xcb_connection_t* connection = x11::qtConnection();
    if (connection == nullptr || !window.isWindow())
        return std::nullopt;
    const xcb_window_t root = x11::rootWindow(connection);
    const auto [supported, request, extents]
        = x11::internAtoms<3>(connection, {"_NET_SUPPORTED", "_NET_REQUEST_FRAME_EXTENTS", "_NET_FRAME_EXTENTS"});
    if (request == XCB_ATOM_NONE || !offersFrameExtentsRequest(connection, root, supported, request))
        return std::nullopt;

    const auto id = static_cast<xcb_window_t>(window.winId());
    sendFrameExtentsRequest(connection, root, id, request);
    // The answer comes as a property on the window; Qt's own thread reads the
    // connection's events, so the property is polled rather than waited for.
    const auto deadline = std::chrono::steady_clock::now() + answerTimeout;
    for (;;) {
        const auto values = x11::property32(connection, id, extents, XCB_ATOM_CARDINAL);
        if (values.size() == 4) {
            const qreal ratio = window.devicePixelRatioF();
            const auto logical = [ratio](std::uint32_t pixels) { return qRound(pixels / ratio); };
            return QMargins(logical(values[0]), logical(values[2]), logical(values[1]), logical(values[3]));
        }
        if (std::chrono::steady_clock::now() >= deadline)
            return std::nullopt;
        std::this_thread::sleep_for(pollInterval);
    }
}

} // namespace velquarin
