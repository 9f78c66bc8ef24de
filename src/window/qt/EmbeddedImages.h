#pragma once

#include <QIcon>
#include <QImage>

#include <cstdint>
#include <vector>

namespace velquarin {

// The images built into the program: the product photograph as its JPEG
// file, byte for byte, decoded with libjpeg when the window is made; the
// icons as the raw pixels of their PNG files, decoded while the program is
// built (EmbedPixels.cpp). Neither goes through Qt's image readers, whose
// search for image-format plugins would cost start-up time.

// The product photograph, 158 x 157 pixels, as Qt's own JPEG reader decodes
// it. Throws std::runtime_error saying so where it cannot be decoded.
QImage productPhotograph();

// The program's icon at the sizes window managers show (16 to 64 pixels), as
// X11 window managers take it (_NET_WM_ICON): for each size its width and
// height, then its pixels row by row as 0xAARRGGBB, not premultiplied.
std::vector<std::uint32_t> windowIconData();

// The same icon for Qt's windows.
QIcon programIcon();

} // namespace velquarin
