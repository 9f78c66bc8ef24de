#pragma once

#include <QIcon>
#include <QImage>

#include <cstdint>
#include <vector>

namespace velquarin {

// The images built into the program. They are held as the raw pixels of the
// product's JPEG photograph and PNG icons, decoded while the program is built
// (EmbedPixels.cpp): decoding them at start-up would cost an image library,
// or Qt's search for image-format plugins, and time.

// The product photograph, 158 x 157 pixels, exactly as its JPEG decodes.
QImage productPhotograph();

// The program's icon at the sizes window managers show (16 to 64 pixels), as
// X11 window managers take it (_NET_WM_ICON): for each size its width and
// height, then its pixels row by row as 0xAARRGGBB, not premultiplied.
std::vector<std::uint32_t> windowIconData();

// The same icon for Qt's windows.
QIcon programIcon();

} // namespace velquarin
