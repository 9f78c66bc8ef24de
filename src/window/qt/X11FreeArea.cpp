#include "window/qt/X11FreeArea.h"

#include "window/qt/X11Properties.h"

#include <QScreen>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace velquarin {
namespace {

// Asked for only where they exist: an atom nobody made names no property.
std::array<xcb_atom_t, 3> existingAtoms(xcb_connection_t* connection)
{
    constexpr std::array<std::string_view, 3> names{"_NET_WORKAREA", "_NET_WM_STRUT_PARTIAL", "_NET_WM_STRUT"};
    std::array<xcb_intern_atom_cookie_t, names.size()> cookies{};
    for (std::size_t i = 0; i < names.size(); ++i)
        cookies[i] = xcb_intern_atom(connection, 1, static_cast<std::uint16_t>(names[i].size()), names[i].data());
    std::array<xcb_atom_t, names.size()> atoms{};
    for (std::size_t i = 0; i < names.size(); ++i) {
        const x11::ReplyPtr<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(connection, cookies[i], nullptr));
        atoms[i] = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    }
    return atoms;
}

} // namespace

std::optional<QRect> freeAreaLeftByDocks(const QScreen& screen)
{
    xcb_connection_t* connection = x11::qtConnection();
    if (connection == nullptr)
        return std::nullopt;
    const auto [workArea, strutPartial, strut] = existingAtoms(connection);
    if (strutPartial == XCB_ATOM_NONE && strut == XCB_ATOM_NONE)
        return std::nullopt;
    const xcb_window_t root = x11::rootWindow(connection);
    if (workArea != XCB_ATOM_NONE) {
        const auto cookie = x11::askProperty32(connection, root, workArea, XCB_ATOM_CARDINAL);
        if (!x11::values32(connection, cookie, XCB_ATOM_CARDINAL).empty())
            return std::nullopt;
    }
    const x11::ReplyPtr<xcb_query_tree_reply_t> tree(
        xcb_query_tree_reply(connection, xcb_query_tree(connection, root), nullptr));
    if (!tree)
        return std::nullopt;
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    const int count = xcb_query_tree_children_length(tree.get());
    // A dock that sets both properties reserves the same edges by each.
    std::vector<xcb_get_property_cookie_t> cookies;
    for (int i = 0; i < count; ++i) {
        for (const xcb_atom_t property : {strutPartial, strut}) {
            if (property != XCB_ATOM_NONE)
                cookies.push_back(x11::askProperty32(connection, children[i], property, XCB_ATOM_CARDINAL));
        }
    }
    // Left, right, top and bottom, reserved from the edges of the root window,
    // in device pixels.
    std::array<std::uint32_t, 4> reserved{};
    for (const xcb_get_property_cookie_t cookie : cookies) {
        const std::vector<std::uint32_t> values = x11::values32(connection, cookie, XCB_ATOM_CARDINAL);
        if (values.size() < reserved.size())
            continue;
        for (std::size_t edge = 0; edge < reserved.size(); ++edge)
            reserved[edge] = std::max(reserved[edge], values[edge]);
    }
    if (reserved == std::array<std::uint32_t, 4>{})
        return std::nullopt;
    const QRect whole = screen.geometry();
    const qreal ratio = screen.devicePixelRatio();
    const auto logical = [ratio](std::uint32_t pixels) { return qRound(pixels / ratio); };
    const QRect virtualDesktop = screen.virtualGeometry();
    const QRect free = virtualDesktop.adjusted(
        logical(reserved[0]), logical(reserved[2]), -logical(reserved[1]), -logical(reserved[3]));
    return whole.intersected(free);
}

} // namespace velquarin
