#pragma once

#include <QMargins>

#include <optional>

class QWidget;

namespace velquarin {

// The frame the X11 window manager will draw around the window (left, top,
// right and bottom, in the window's device-independent pixels), asked for
// before the window is mapped so that the whole window can be placed at once.
// Nothing on other platforms, or where the window manager does not offer
// _NET_REQUEST_FRAME_EXTENTS or does not answer within a moment.
std::optional<QMargins> frameExtentsBeforeMapping(QWidget& window);

} // namespace velquarin
