#include "window/qt/X11WindowState.h"

#include "window/qt/X11Properties.h"

#include <QByteArray>
#include <QSize>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace velquarin {
namespace {

// _NET_WM_STATE's first value in a request to the window manager; the fourth
// says the request comes from an application.
constexpr std::uint32_t removeState = 0;
constexpr std::uint32_t fromApplication = 1;
// WM_STATE's first value once the window is withdrawn, while it is shown and
// while it is minimised (ICCCM 4.1.3.1).
constexpr std::uint32_t withdrawnState = 0;
constexpr std::uint32_t normalState = 1;
constexpr std::uint32_t iconicState = 3;

// Long enough for a window manager to say that it shaded the window after
// saying that it unmapped it.
constexpr std::chrono::milliseconds minimisedOrShaded{150};

// Maps the window again where the window manager keeps it minimised, and asks
// for it to be activated: mapping it, as Qt does, is not enough for matchbox,
// which Qt does not even see minimising it.
// What the window manager says of the window: the states it holds
// (_NET_WM_STATE) and whether it is shown or minimised (WM_STATE).
struct WindowManagerView {
    std::vector<std::uint32_t> held;
    std::vector<std::uint32_t> mapping;

    bool holds(xcb_atom_t state) const
    {
        return state != XCB_ATOM_NONE && std::find(held.begin(), held.end(), state) != held.end();
    }
    bool isIn(std::uint32_t mappingState) const { return !mapping.empty() && mapping.front() == mappingState; }
};

WindowManagerView viewOf(xcb_connection_t* connection, xcb_window_t id, const x11::Atoms& atoms)
{
    const auto stateCookie = x11::askProperty32(connection, id, atoms.wmState, XCB_ATOM_ATOM);
    const auto mappingCookie = x11::askProperty32(connection, id, atoms.icccmWmState, atoms.icccmWmState);
    auto held = x11::values32(connection, stateCookie, XCB_ATOM_ATOM);
    return {std::move(held), x11::values32(connection, mappingCookie, atoms.icccmWmState)};
}

void showAgainWhereMinimised(QWidget& window)
{
    xcb_connection_t* connection = x11::qtConnection();
    if (connection == nullptr || window.internalWinId() == 0)
        return;
    const auto id = static_cast<xcb_window_t>(window.internalWinId());
    const x11::Atoms& atoms = x11::atoms(connection);
    const auto view = viewOf(connection, id, atoms);
    if (!view.isIn(iconicState) || view.holds(atoms.wmStateShaded))
        return;
    xcb_map_window(connection, id);
    if (atoms.activeWindow != XCB_ATOM_NONE)
        x11::sendToWindowManager(connection, id, atoms.activeWindow, {fromApplication, XCB_CURRENT_TIME, 0, 0, 0});
    xcb_flush(connection);
}

} // namespace

bool leaveX11WindowManagerStates(QWidget& window)
{
    xcb_connection_t* connection = x11::qtConnection();
    if (connection == nullptr || !window.isWindow() || window.internalWinId() == 0)
        return false;
    const auto id = static_cast<xcb_window_t>(window.internalWinId());
    const x11::Atoms& atoms = x11::atoms(connection);
    const auto view = viewOf(connection, id, atoms);
    // A shaded window is unmapped as well (metacity), and may be told so
    // before its shaded state: whether it is minimised is asked again a moment
    // later.
    if (view.isIn(iconicState) && !view.holds(atoms.wmStateShaded))
        QTimer::singleShot(minimisedOrShaded, &window, [&window] { showAgainWhereMinimised(window); });
    // A window shown again after being minimised may still be called hidden
    // by a window manager that does not clear the state itself.
    if (view.holds(atoms.wmStateHidden) && view.isIn(normalState))
        x11::sendToWindowManager(
            connection, id, atoms.wmState, {removeState, atoms.wmStateHidden, 0, fromApplication, 0});
    bool left = false;
    for (const xcb_atom_t state : {atoms.wmStateFullscreen, atoms.wmStateShaded}) {
        if (!view.holds(state))
            continue;
        x11::sendToWindowManager(connection, id, atoms.wmState, {removeState, state, 0, fromApplication, 0});
        left = true;
    }
    // Both axes in one request: a window manager may take them as one state.
    std::array<xcb_atom_t, 2> axes{};
    std::size_t count = 0;
    for (const xcb_atom_t state : {atoms.wmStateMaximizedVert, atoms.wmStateMaximizedHorz}) {
        if (view.holds(state))
            axes[count++] = state;
    }
    if (count > 0) {
        x11::sendToWindowManager(connection, id, atoms.wmState, {removeState, axes[0], axes[1], fromApplication, 0});
        left = true;
    }
    xcb_flush(connection);
    return left;
}

bool isX11WindowMaximised(const QWidget& window)
{
    xcb_connection_t* connection = x11::qtConnection();
    if (connection == nullptr || window.internalWinId() == 0)
        return false;
    const x11::Atoms& atoms = x11::atoms(connection);
    const auto view = viewOf(connection, static_cast<xcb_window_t>(window.internalWinId()), atoms);
    return view.holds(atoms.wmStateMaximizedVert) || view.holds(atoms.wmStateMaximizedHorz);
}

bool isX11WindowWithdrawn(const QWidget& window)
{
    xcb_connection_t* connection = x11::qtConnection();
    if (connection == nullptr || window.internalWinId() == 0)
        return false;
    const auto view = viewOf(connection, static_cast<xcb_window_t>(window.internalWinId()), x11::atoms(connection));
    return view.mapping.empty() || view.isIn(withdrawnState);
}

bool hasX11WindowSize(const QWidget& window, QSize size)
{
    xcb_connection_t* connection = x11::qtConnection();
    if (connection == nullptr || window.internalWinId() == 0)
        return false;
    const x11::ReplyPtr<xcb_get_geometry_reply_t> geometry(xcb_get_geometry_reply(
        connection, xcb_get_geometry(connection, static_cast<xcb_window_t>(window.internalWinId())), nullptr));
    // The server counts device pixels: at a ratio of 1.5, 301 x 200 becomes 451.5 x 300 and is
    // rounded to 452 x 300.
    const QSize pixels = (QSizeF(size) * window.devicePixelRatioF()).toSize();
    return geometry && geometry->width == pixels.width() && geometry->height == pixels.height();
}

bool resizeX11Window(QWidget& window, QSize size)
{
    xcb_connection_t* connection = x11::qtConnection();
    if (connection == nullptr || window.internalWinId() == 0)
        return false;
    const QSize pixels = (QSizeF(size) * window.devicePixelRatioF()).toSize();
    const std::array<std::uint32_t, 2> values{
        static_cast<std::uint32_t>(pixels.width()), static_cast<std::uint32_t>(pixels.height())};
    xcb_configure_window(connection, static_cast<xcb_window_t>(window.internalWinId()),
        XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, values.data());
    xcb_flush(connection);
    return true;
}

bool isX11WindowStateChange(const QByteArray& eventType, const void* message, const QWidget& window)
{
    if (eventType != "xcb_generic_event_t" || window.internalWinId() == 0)
        return false;
    constexpr std::uint8_t sentByAnotherClient = 0x80;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & ~sentByAnotherClient) != XCB_PROPERTY_NOTIFY)
        return false;
    xcb_connection_t* connection = x11::qtConnection();
    const auto* notify = static_cast<const xcb_property_notify_event_t*>(message);
    return connection != nullptr && notify->window == window.internalWinId()
        && (notify->atom == x11::atoms(connection).wmState || notify->atom == x11::atoms(connection).icccmWmState);
}

bool isX11Exposure(const QByteArray& eventType, const void* message, const QWidget& window)
{
    if (eventType != "xcb_generic_event_t" || window.internalWinId() == 0)
        return false;
    constexpr std::uint8_t sentByAnotherClient = 0x80;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    return (event->response_type & ~sentByAnotherClient) == XCB_EXPOSE
        && static_cast<const xcb_expose_event_t*>(message)->window == window.internalWinId();
}

} // namespace velquarin
