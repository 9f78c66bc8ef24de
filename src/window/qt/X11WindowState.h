#pragma once

class QByteArray;
class QSize;
class QWidget;

namespace velquarin {

// The states an X11 window manager may put a window in that Qt either does
// not report or reports too late to keep from fighting the window manager:
// full screen, maximised along one axis or both, and shaded (rolled up into
// its title bar). Minimised is Qt's to report and undo.

// Asks the window manager to take the window out of those states wherever it
// holds it in one, so that it gives the window back the place and frame it had
// before; true when it held it in one. A window that the window manager
// minimised is mapped again and activated (matchbox takes only that, and Qt
// does not see that it minimised it), and one shown that it still calls hidden
// is asked out of that state too. Reads the state from the X
// server, so it sees one that the window manager has set while the notice of it
// is still on its way. Does nothing, and is false, on other platforms.
bool leaveX11WindowManagerStates(QWidget& window);

// True when the X server says that the window manager holds the window
// maximised along either axis now. False on other platforms.
bool isX11WindowMaximised(const QWidget& window);

// True when the X server says that the window manager has let go of the
// window, once it was hidden (WM_STATE withdrawn or gone). False on other
// platforms.
bool isX11WindowWithdrawn(const QWidget& window);

// True when the X server says that the window has the given size (in the
// window's device-independent pixels) now: a notice that it was resized may be
// an old one by the time it is read, the window manager having given the size
// back meanwhile. False on other platforms.
bool hasX11WindowSize(const QWidget& window, QSize size);

// Asks for the window at the given size without naming its place, which
// Qt's resize does and xmonad takes as a move. False on other platforms.
bool resizeX11Window(QWidget& window, QSize size);

// True when an event from QWidget::nativeEvent says that the window manager
// changed the window's state (_NET_WM_STATE, or WM_STATE on showing or
// minimising it).
bool isX11WindowStateChange(const QByteArray& eventType, const void* message, const QWidget& window);

// True when an event from QWidget::nativeEvent asks the window to be painted
// (Expose).
bool isX11Exposure(const QByteArray& eventType, const void* message, const QWidget& window);

} // namespace velquarin
