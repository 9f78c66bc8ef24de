#include "window/qt/X11WindowHints.h"

#include "window/qt/EmbeddedImages.h"
#include "window/qt/X11Properties.h"

#include <QColor>
#include <QWidget>

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace velquarin {
namespace {

// Qt rewrites _NET_WM_STATE before mapping but keeps atoms it does not manage,
// and not every window manager empties the property when the window is hidden,
// minimised or withdrawn: the taskbar state goes in once, and a HIDDEN left
// from a minimising being undone goes out, as does a maximised, full-screen or
// shaded state, which a window manager would take as one to put the window in.
void normalStateOutOfTaskbar(xcb_connection_t* connection, xcb_window_t window, const x11::Atoms& atoms)
{
    if (atoms.wmState == XCB_ATOM_NONE || atoms.wmStateSkipTaskbar == XCB_ATOM_NONE)
        return;
    const std::vector<std::uint32_t> held = x11::values32(
        connection, x11::askProperty32(connection, window, atoms.wmState, XCB_ATOM_ATOM), XCB_ATOM_ATOM);
    const std::array<xcb_atom_t, 6> dropped{atoms.wmStateHidden, atoms.wmStateSkipTaskbar, atoms.wmStateMaximizedVert,
        atoms.wmStateMaximizedHorz, atoms.wmStateFullscreen, atoms.wmStateShaded};
    std::vector<std::uint32_t> state;
    for (const std::uint32_t atom : held) {
        if (std::find(dropped.begin(), dropped.end(), atom) == dropped.end()
            && std::find(state.begin(), state.end(), atom) == state.end())
            state.push_back(atom);
    }
    state.push_back(atoms.wmStateSkipTaskbar);
    if (state != held)
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, atoms.wmState, XCB_ATOM_ATOM, 32,
            static_cast<std::uint32_t>(state.size()), state.data());
}

// The Motif hints as window managers read them: flags, functions, decorations,
// input mode, status.
void offerMoveAndCloseOnly(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t motifHints)
{
    constexpr std::uint32_t functionsAndDecorations = 1u | 2u;
    constexpr std::uint32_t moveAndClose = 4u | 32u;
    constexpr std::uint32_t borderTitleAndMenu = 2u | 8u | 16u;
    const std::array<std::uint32_t, 5> hints{functionsAndDecorations, moveAndClose, borderTitleAndMenu, 0, 0};
    if (motifHints == XCB_ATOM_NONE)
        return;
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, motifHints, motifHints, 32,
        static_cast<std::uint32_t>(hints.size()), hints.data());
}

// Set straight from the pixels built into the program: a QIcon would make Qt
// convert every size through QPixmap at start-up.
void setIcon(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t icon)
{
    const std::vector<std::uint32_t> data = windowIconData();
    if (icon == XCB_ATOM_NONE || data.empty())
        return;
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, icon, XCB_ATOM_CARDINAL, 32,
        static_cast<std::uint32_t>(data.size()), data.data());
}

} // namespace

void applyX11WindowHints(QWidget& window)
{
    xcb_connection_t* connection = x11::qtConnection();
    if (connection == nullptr || !window.isWindow())
        return;
    const auto id = static_cast<xcb_window_t>(window.winId());
    const x11::Atoms& atoms = x11::atoms(connection);
    normalStateOutOfTaskbar(connection, id, atoms);
    offerMoveAndCloseOnly(connection, id, atoms.motifWmHints);
    setIcon(connection, id, atoms.wmIcon);
    xcb_flush(connection);
}

void setX11WindowGround(QWidget& window, const QColor& ground)
{
    xcb_connection_t* connection = x11::qtConnection();
    if (connection == nullptr || !window.isWindow())
        return;
    // A true-colour pixel, opaque where the window has an alpha channel.
    const std::uint32_t pixel = ground.rgba();
    xcb_change_window_attributes(connection, static_cast<xcb_window_t>(window.winId()), XCB_CW_BACK_PIXEL, &pixel);
    xcb_flush(connection);
}

void prepareX11WindowHints()
{
    if (xcb_connection_t* connection = x11::qtConnection())
        x11::requestAtoms(connection);
}

} // namespace velquarin
