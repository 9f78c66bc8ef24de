#include "window/qt/X11FrameExtents.h"

#include "window/qt/X11Properties.h"

#include <QByteArray>
#include <QWidget>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <thread>
#include <vector>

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
        if (values.size() == 4)
            return x11::logicalMargins(std::span(values).first<4>(), window.devicePixelRatioF());
        if (!offered || std::chrono::steady_clock::now() >= deadline)
            return std::nullopt;
        std::this_thread::sleep_for(pollInterval);
        extentsCookie = x11::askProperty32(connection, id, atoms.frameExtents, XCB_ATOM_CARDINAL);
    }
}

std::optional<QMargins> frameExtentsTold(const QByteArray& eventType, const void* message, const QWidget& window)
{
    if (eventType != "xcb_generic_event_t" || window.internalWinId() == 0)
        return std::nullopt;
    constexpr std::uint8_t sentByAnotherClient = 0x80;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & ~sentByAnotherClient) != XCB_PROPERTY_NOTIFY)
        return std::nullopt;
    xcb_connection_t* connection = x11::qtConnection();
    const auto* notify = static_cast<const xcb_property_notify_event_t*>(message);
    const auto id = static_cast<xcb_window_t>(window.internalWinId());
    if (connection == nullptr || notify->window != id || notify->state != XCB_PROPERTY_NEW_VALUE
        || notify->atom != x11::atoms(connection).frameExtents)
        return std::nullopt;
    const auto values = x11::values32(
        connection, x11::askProperty32(connection, id, notify->atom, XCB_ATOM_CARDINAL), XCB_ATOM_CARDINAL);
    if (values.size() != 4 || std::all_of(values.begin(), values.end(), [](std::uint32_t value) { return value == 0; }))
        return std::nullopt;
    return x11::logicalMargins(std::span(values).first<4>(), window.devicePixelRatioF());
}

} // namespace velquarin
