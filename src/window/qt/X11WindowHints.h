#pragma once

class QWidget;

namespace velquarin {

// What the X11 window manager must be told about Form1 that Qt does not say by
// itself: keep the window out of the taskbar, and offer moving and closing
// only (no minimise, maximise or resize); and the program's icon. Call it before every mapping of the
// window (on QEvent::Show), since the window manager drops the taskbar state
// when the window is hidden. Does nothing on other platforms.
void applyX11WindowHints(QWidget& window);

} // namespace velquarin
