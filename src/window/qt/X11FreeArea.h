#pragma once

#include <QRect>

#include <optional>

class QScreen;

namespace velquarin {

// The part of an X11 screen that the desktop's docks and panels leave free, in
// device-independent pixels, where the window manager names no work area
// (_NET_WORKAREA, which Qt reads) but the docks reserve their edges
// (_NET_WM_STRUT_PARTIAL or _NET_WM_STRUT on windows at the top of the
// window tree, as awesome's bar does). Nothing where the window manager
// names one, where no dock reserves anything, and on other platforms.
std::optional<QRect> freeAreaLeftByDocks(const QScreen& screen);

} // namespace velquarin
