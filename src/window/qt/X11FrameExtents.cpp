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

} // namespace

std::optional<QMargins> frameExtentsBeforeMapping(QWidget& window)
{
    xcb_connection_t* connection = x11::qtConnection();
    if (connection == nullptr || !window.isWindow())
        return std::nullopt;
    const xcb_window_t root = x11::rootWindow(connection);
    const x11::Atoms& atoms = x11::atoms(connection);
    if (atoms.requestFrameExtents == XCB_ATOM_NONE || atoms.frameExtents == XCB_ATOM_NONE)
        return std::nullopt;
    const auto id = static_cast<xcb_window_t>(window.winId());
    // Sent before knowing whether the window manager offers it, so that the
    // question and the first look for the answer share a round trip; without
    // a window manager nobody receives the request.
    x11::sendToWindowManager(connection, id, atoms.requestFrameExtents, {});
    const auto supportedCookie = x11::askProperty32(connection, root, atoms.supported, XCB_ATOM_ATOM);
    auto extentsCookie = x11::askProperty32(connection, id, atoms.frameExtents, XCB_ATOM_CARDINAL);
    const auto supported = x11::values32(connection, supportedCookie, XCB_ATOM_ATOM);
    const bool offered = std::find(supported.begin(), supported.end(), atoms.requestFrameExtents) != supported.end();
    // The answer comes as a property on the window; Qt's own thread reads the
    // connection's events, so the property is polled rather than waited for.
    const auto deadline = std::chrono::steady_clock::now() + answerTimeout;
    for (;;) {
        const auto values = x11::values32(connection, extentsCookie, XCB_ATOM_CARDINAL);
        if (values.size() == 4) {
            const qreal ratio = window.devicePixelRatioF();
            const auto logical = [ratio](std::uint32_t pixels) { return qRound(pixels / ratio); };
            return QMargins(logical(values[0]), logical(values[2]), logical(values[1]), logical(values[3]));
        }
        if (!offered || std::chrono::steady_clock::now() >= deadline)
            return std::nullopt;
        std::this_thread::sleep_for(pollInterval);
        extentsCookie = x11::askProperty32(connection, id, atoms.frameExtents, XCB_ATOM_CARDINAL);
    }
}

} // namespace velquarin
