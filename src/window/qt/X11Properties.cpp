#include "window/qt/X11Properties.h"

#include <QGuiApplication>

#include <algorithm>
#include <array>
#include <bit>
#include <string_view>

namespace velquarin::x11 {

xcb_connection_t* qtConnection()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

xcb_window_t rootWindow(xcb_connection_t* connection)
{
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    return screen ? screen->root : xcb_window_t{XCB_WINDOW_NONE};
}

namespace {

// In the order of the members of Atoms; std::bit_cast in atoms() checks that
// there is one for each.
constexpr auto atomNames = std::to_array<std::string_view>({"_NET_WM_STATE", "_NET_WM_STATE_SKIP_TASKBAR",
    "_NET_WM_STATE_FULLSCREEN", "_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ", "_NET_WM_STATE_SHADED",
    "_NET_WM_STATE_HIDDEN", "_NET_WM_ICON", "_MOTIF_WM_HINTS", "_NET_SUPPORTED", "_NET_REQUEST_FRAME_EXTENTS",
    "_NET_FRAME_EXTENTS", "WM_STATE", "_NET_ACTIVE_WINDOW", "_NET_WORKAREA", "_NET_WM_STRUT_PARTIAL", "_NET_WM_STRUT"});

struct AtomCache {
    xcb_connection_t* connection = nullptr;
    // Set once the cookies have been redeemed; from then on only the stored atoms may be used.
    bool answered = false;
    std::array<xcb_intern_atom_cookie_t, atomNames.size()> cookies{};
    Atoms atoms{};
};

// One X server connection a process: Qt's.
AtomCache& atomCache()
{
    static AtomCache cache;
    return cache;
}

} // namespace

void requestAtoms(xcb_connection_t* connection)
{
    AtomCache& cache = atomCache();
    if (cache.connection == connection)
        return;
    // Replacing the whole cache also clears answered, so another connection never gets the atoms
    // of the one before.
    cache = AtomCache{connection};
    // The 0 has the server create a name it does not know, so XCB_ATOM_NONE later means a failed
    // request, not a feature the window manager lacks.
    for (std::size_t i = 0; i < atomNames.size(); ++i)
        cache.cookies[i]
            = xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(atomNames[i].size()), atomNames[i].data());
    // Without the flush the requests could stay in xcb's buffer until atoms() waits, and the head
    // start would be lost.
    xcb_flush(connection);
}

const Atoms& atoms(xcb_connection_t* connection)
{
    requestAtoms(connection);
    AtomCache& cache = atomCache();
    if (cache.answered)
        return cache.atoms;
    std::array<xcb_atom_t, atomNames.size()> values{};
    for (std::size_t i = 0; i < atomNames.size(); ++i) {
        const ReplyPtr<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(connection, cache.cookies[i], nullptr));
        values[i] = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    }
    cache.atoms = std::bit_cast<Atoms>(values);
    cache.answered = true;
    return cache.atoms;
}

// The window is the subject of the message, not its destination. The event is only queued here:
// the caller flushes, or waits for a later reply, which flushes too.
void sendToWindowManager(
    xcb_connection_t* connection, xcb_window_t window, xcb_atom_t type, const std::array<std::uint32_t, 5>& data)
{
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = type;
    std::copy(data.begin(), data.end(), message.data.data32);
    xcb_send_event(connection, 0, rootWindow(connection),
        XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
        reinterpret_cast<const char*>(&message));
}

xcb_get_property_cookie_t askProperty32(
    xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property, xcb_atom_t type)
{
    // The length counts 32-bit units, so at most 16 KiB come back and a longer property is cut
    // there.
    return xcb_get_property(connection, 0, window, property, type, 0, 4096);
}

std::vector<std::uint32_t> values32(xcb_connection_t* connection, xcb_get_property_cookie_t cookie, xcb_atom_t type)
{
    const ReplyPtr<xcb_get_property_reply_t> reply(xcb_get_property_reply(connection, cookie, nullptr));
    if (!reply || reply->format != 32 || reply->type != type)
        return {};
    const auto* values = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
    // The length is in bytes: 16 bytes make 4 values. They are copied before the reply is freed.
    return {values, values + xcb_get_property_value_length(reply.get()) / sizeof(std::uint32_t)};
}

QMargins logicalMargins(std::span<const std::uint32_t, 4> edges, qreal devicePixelRatio)
{
    const auto logical = [devicePixelRatio](std::uint32_t pixels) { return qRound(pixels / devicePixelRatio); };
    return QMargins(logical(edges[0]), logical(edges[2]), logical(edges[1]), logical(edges[3]));
}

} // namespace velquarin::x11
