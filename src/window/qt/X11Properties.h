#pragma once

#include "platform/linux/UniqueHandles.h"

#include <QMargins>

#include <xcb/xcb.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

namespace velquarin::x11 {

// xcb hands out replies allocated with malloc.
template <typename Reply>
using ReplyPtr = UniquePtr<Reply, std::free>;

// Qt's connection to the X server, or nullptr on any platform but xcb (the
// offscreen one may offer the X11 interface without a connection).
xcb_connection_t* qtConnection();

xcb_window_t rootWindow(xcb_connection_t* connection);

// The atoms Form1's X11 code uses. They stay the same while the X server
// runs, so they are asked for once, all together: requestAtoms() sends the
// question, atoms() waits for the answer where it has not come yet.
struct Atoms {
    xcb_atom_t wmState;
    xcb_atom_t wmStateSkipTaskbar;
    xcb_atom_t wmStateFullscreen;
    xcb_atom_t wmStateMaximizedVert;
    xcb_atom_t wmStateMaximizedHorz;
    xcb_atom_t wmStateShaded;
    xcb_atom_t wmStateHidden;
    xcb_atom_t wmIcon;
    xcb_atom_t motifWmHints;
    xcb_atom_t supported;
    xcb_atom_t requestFrameExtents;
    xcb_atom_t frameExtents;
    xcb_atom_t icccmWmState;
    xcb_atom_t activeWindow;
    xcb_atom_t workArea;
    xcb_atom_t wmStrutPartial;
    xcb_atom_t wmStrut;
};
void requestAtoms(xcb_connection_t* connection);
const Atoms& atoms(xcb_connection_t* connection);

// Sends the window manager a request about a window, as a client message of
// 32-bit values to the root window.
void sendToWindowManager(
    xcb_connection_t* connection, xcb_window_t window, xcb_atom_t type, const std::array<std::uint32_t, 5>& data);

// Asks for a window property of 32-bit values of the given type; the reply
// comes with values32(), so that several requests can share a round trip.
xcb_get_property_cookie_t askProperty32(
    xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property, xcb_atom_t type);

// The values of a property asked for; empty when it is missing or of another
// type.
std::vector<std::uint32_t> values32(xcb_connection_t* connection, xcb_get_property_cookie_t cookie, xcb_atom_t type);

// Edges as _NET_FRAME_EXTENTS and _NET_WM_STRUT give them (left, right, top
// and bottom, in device pixels), as margins in device-independent pixels.
QMargins logicalMargins(std::span<const std::uint32_t, 4> edges, qreal devicePixelRatio);

} // namespace velquarin::x11
