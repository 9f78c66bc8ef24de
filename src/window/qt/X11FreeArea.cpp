#include "window/qt/X11FreeArea.h"

#include "window/qt/X11Properties.h"

#include <QScreen>

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace velquarin {

std::optional<QRect> freeAreaLeftByDocks(const QScreen& screen)
{
    xcb_connection_t* connection = x11::qtConnection();
    if (connection == nullptr)
        return std::nullopt;
    const x11::Atoms& atoms = x11::atoms(connection);
    const xcb_window_t root = x11::rootWindow(connection);
    const auto workArea = x11::askProperty32(connection, root, atoms.workArea, XCB_ATOM_CARDINAL);
    if (!x11::values32(connection, workArea, XCB_ATOM_CARDINAL).empty())
        return std::nullopt;
    const x11::ReplyPtr<xcb_query_tree_reply_t> tree(
        xcb_query_tree_reply(connection, xcb_query_tree(connection, root), nullptr));
    if (!tree)
        return std::nullopt;
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    const int count = xcb_query_tree_children_length(tree.get());
    // A dock that sets both properties reserves the same edges by each.
    std::vector<xcb_get_property_cookie_t> cookies;
    for (int i = 0; i < count; ++i) {
        for (const xcb_atom_t property : {atoms.wmStrutPartial, atoms.wmStrut})
            cookies.push_back(x11::askProperty32(connection, children[i], property, XCB_ATOM_CARDINAL));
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
    const QMargins docks = x11::logicalMargins(reserved, screen.devicePixelRatio());
    return screen.geometry().intersected(screen.virtualGeometry().marginsRemoved(docks));
}

} // namespace velquarin
