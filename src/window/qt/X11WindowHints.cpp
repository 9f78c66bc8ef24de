#include "window/qt/X11WindowHints.h"

#include <QGuiApplication>
#include <QWidget>

#include <xcb/xcb.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>
#include <vector>

namespace velquarin {
namespace {

// xcb hands out replies allocated with malloc.
struct FreeDeleter {
    void operator()(void* reply) const noexcept { std::free(reply); }
};
template <typename Reply>
using ReplyPtr = std::unique_ptr<Reply, FreeDeleter>;

xcb_atom_t internAtom(xcb_connection_t* connection, std::string_view name)
{
    const auto cookie = xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(name.size()), name.data());
    const ReplyPtr<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(connection, cookie, nullptr));
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

std::vector<xcb_atom_t> atomList(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property)
{
    const auto cookie = xcb_get_property(connection, 0, window, property, XCB_ATOM_ATOM, 0, 1024);
    const ReplyPtr<xcb_get_property_reply_t> reply(xcb_get_property_reply(connection, cookie, nullptr));
    if (!reply || reply->format != 32 || reply->type != XCB_ATOM_ATOM)
        return {};
    const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
    return {atoms, atoms + xcb_get_property_value_length(reply.get()) / sizeof(xcb_atom_t)};
}

// Qt rewrites _NET_WM_STATE before mapping but keeps atoms it does not manage.
void addSkipTaskbar(xcb_connection_t* connection, xcb_window_t window)
{
    const xcb_atom_t state = internAtom(connection, "_NET_WM_STATE");
    const xcb_atom_t skipTaskbar = internAtom(connection, "_NET_WM_STATE_SKIP_TASKBAR");
    if (state == XCB_ATOM_NONE || skipTaskbar == XCB_ATOM_NONE)
        return;
    auto atoms = atomList(connection, window, state);
    if (std::find(atoms.begin(), atoms.end(), skipTaskbar) != atoms.end())
        return;
    atoms.push_back(skipTaskbar);
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, state, XCB_ATOM_ATOM, 32,
        static_cast<std::uint32_t>(atoms.size()), atoms.data());
}

// The Motif hints as window managers read them: flags, functions, decorations,
// input mode, status.
void offerMoveAndCloseOnly(xcb_connection_t* connection, xcb_window_t window)
{
    constexpr std::uint32_t functionsAndDecorations = 1u | 2u;
    constexpr std::uint32_t moveAndClose = 4u | 32u;
    constexpr std::uint32_t borderTitleAndMenu = 2u | 8u | 16u;
    const std::array<std::uint32_t, 5> hints{functionsAndDecorations, moveAndClose, borderTitleAndMenu, 0, 0};
    const xcb_atom_t motifHints = internAtom(connection, "_MOTIF_WM_HINTS");
    if (motifHints == XCB_ATOM_NONE)
        return;
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, motifHints, motifHints, 32,
        static_cast<std::uint32_t>(hints.size()), hints.data());
}

} // namespace

void applyX11WindowHints(QWidget& window)
{
    // Only the xcb platform talks to an X server; others (the offscreen one
    // among them) may still offer the X11 interface, without a connection.
    if (QGuiApplication::platformName() != QLatin1String("xcb") || !window.isWindow())
        return;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (connection == nullptr)
        return;
    const auto id = static_cast<xcb_window_t>(window.winId());
    addSkipTaskbar(connection, id);
    offerMoveAndCloseOnly(connection, id);
    xcb_flush(connection);
}

} // namespace velquarin
