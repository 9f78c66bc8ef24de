#pragma once

namespace velquarin::bench {

// Ends the process once a window is on the screen with its serial numbers:
// the first time a top-level window has been painted while its field Text1
// holds something other than "Text1", and the X server has answered a request
// sent after that paint (so it has drawn the frame). Both start-up programs
// call it, so that they are timed to the same moment. Needs a QApplication on
// the xcb platform.
void exitAfterFirstFrame();

} // namespace velquarin::bench
