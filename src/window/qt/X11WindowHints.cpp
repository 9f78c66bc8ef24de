#include "window/qt/X11WindowHints.h"

#include "window/qt/EmbeddedImages.h"
#include "window/qt/X11Properties.h"

#include <QWidget>

#include <array>
#include <cstdint>
#include <vector>

namespace velquarin {
namespace {

// Qt rewrites _NET_WM_STATE before mapping but keeps atoms it does not manage.
// The window manager drops the property when the window is hidden, so it is
// empty here whenever the window is about to be mapped.
void addSkipTaskbar(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t state, xcb_atom_t skipTaskbar)
{
    if (state == XCB_ATOM_NONE || skipTaskbar == XCB_ATOM_NONE)
        return;
    xcb_change_property(connection, XCB_PROP_MODE_APPEND, window, state, XCB_ATOM_ATOM, 32, 1, &skipTaskbar);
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
    addSkipTaskbar(connection, id, atoms.wmState, atoms.wmStateSkipTaskbar);
    offerMoveAndCloseOnly(connection, id, atoms.motifWmHints);
    setIcon(connection, id, atoms.wmIcon);
    xcb_flush(connection);
}

void prepareX11WindowHints()
{
    if (xcb_connection_t* connection = x11::qtConnection())
        x11::requestAtoms(connection);
}

} // namespace velquarin
