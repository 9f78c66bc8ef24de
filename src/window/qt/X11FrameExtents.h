#pragma once

#include <QMargins>

#include <optional>

class QByteArray;
class QWidget;

namespace velquarin {

// The frame the X11 window manager will draw around the window (left, top,
// right and bottom, in the window's device-independent pixels), asked for
// before the window is mapped so that the whole window can be placed at once.
// Nothing on other platforms, or where the window manager does not offer
// _NET_REQUEST_FRAME_EXTENTS or does not answer within a moment.
std::optional<QMargins> frameExtentsBeforeMapping(QWidget& window);

// The frame the window manager tells it has drawn around the window, where the
// native event is the notice that it set _NET_FRAME_EXTENTS on the window (as
// window managers that do not answer the request before mapping do when they
// take the window in); nothing for any other event, or for a frame of zero.
std::optional<QMargins> frameExtentsTold(const QByteArray& eventType, const void* message, const QWidget& window);

} // namespace velquarin
