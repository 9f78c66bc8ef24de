#pragma once

class QColor;
class QWidget;

namespace velquarin {

// What the X11 window manager must be told about Form1 that Qt does not say by
// itself: keep the window out of the taskbar, in its normal state, and offer
// moving and closing only (no minimise, maximise or resize); and the program's
// icon. Call it before every mapping of the window (on QEvent::Show, and where
// the window is mapped again without Qt), since the window manager drops the
// taskbar state when the window is hidden. Does nothing on other platforms.
void applyX11WindowHints(QWidget& window);

// Has the X server fill whatever part of the window Qt does not paint with the
// given colour: a tiling window manager gives the window more room than its
// fixed size, which Qt's backing store leaves out. Does nothing on other
// platforms.
void setX11WindowGround(QWidget& window, const QColor& ground);

// Sends the X server, ahead of the first showing, the questions whose answers
// the hints and the frame need, so that they are there when the window is
// shown rather than waited for then. Does nothing on other platforms.
void prepareX11WindowHints();

} // namespace velquarin
