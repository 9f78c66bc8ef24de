#include "window/qt/X11WindowHints.h"

#include "window/qt/EmbeddedImages.h"
#include "window/qt/X11Properties.h"

#include <QWidget>

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace velquarin {
namespace {

struct HintAtoms {
    xcb_atom_t state;
    xcb_atom_t skipTaskbar;
    xcb_atom_t motifHints;
    xcb_atom_t icon;
};

HintAtoms hintAtoms(xcb_connection_t* connection)
{
    const auto atoms = x11::internAtoms<4>(
        connection, {"_NET_WM_STATE", "_NET_WM_STATE_SKIP_TASKBAR", "_MOTIF_WM_HINTS", "_NET_WM_ICON"});
    return {atoms[0], atoms[1], atoms[2], atoms[3]};
}

// Qt rewrites _NET_WM_STATE before mapping but keeps atoms it does not manage.
void addSkipTaskbar(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t state, xcb_atom_t skipTaskbar)
{
    if (state == XCB_ATOM_NONE || skipTaskbar == XCB_ATOM_NONE)
        return;
    auto atoms = x11::property32(connection, window, state, XCB_ATOM_ATOM);
    if (std::find(atoms.begin(), atoms.end(), skipTaskbar) != atoms.end())
        return;
    atoms.push_back(skipTaskbar);
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, state, XCB_ATOM_ATOM, 32,
        static_cast<std::uint32_t>(atoms.size()), atoms.data());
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
    const HintAtoms atoms = hintAtoms(connection);
    addSkipTaskbar(connection, id, atoms.state, atoms.skipTaskbar);
    offerMoveAndCloseOnly(connection, id, atoms.motifHints);
    setIcon(connection, id, atoms.icon);
    xcb_flush(connection);
}

} // namespace velquarin
