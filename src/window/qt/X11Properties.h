#pragma once

#include <xcb/xcb.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>
#include <vector>

namespace velquarin::x11 {

// xcb hands out replies allocated with malloc.
struct FreeDeleter {
    void operator()(void* reply) const noexcept { std::free(reply); }
};
template <typename Reply>
using ReplyPtr = std::unique_ptr<Reply, FreeDeleter>;

// Qt's connection to the X server, or nullptr on any platform but xcb (the
// offscreen one may offer the X11 interface without a connection).
xcb_connection_t* qtConnection();

xcb_window_t rootWindow(xcb_connection_t* connection);

// The atoms of the given names, in that order (XCB_ATOM_NONE where the server
// has none), asked for in one round trip.
template <std::size_t count>
std::array<xcb_atom_t, count> internAtoms(
    xcb_connection_t* connection, const std::array<std::string_view, count>& names)
{
    std::array<xcb_intern_atom_cookie_t, count> cookies{};
    for (std::size_t i = 0; i < count; ++i)
        cookies[i] = xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(names[i].size()), names[i].data());
    std::array<xcb_atom_t, count> atoms{};
    for (std::size_t i = 0; i < count; ++i) {
        const ReplyPtr<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(connection, cookies[i], nullptr));
        atoms[i] = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    }
    return atoms;
}

// The 32-bit values of a window property of the given type; empty when the
// property is missing or of another type.
std::vector<std::uint32_t> property32(
    xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property, xcb_atom_t type);

} // namespace velquarin::x11
