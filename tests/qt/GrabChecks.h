#pragma once

#include <QImage>
#include <QRect>

#include <algorithm>
#include <utility>

namespace velquarin::test {

// Red label ink, anti-aliased on the dark grey ground.
inline bool isRed(QRgb pixel)
{
    return qRed(pixel) - std::max(qGreen(pixel), qBlue(pixel)) > 60;
}

// Left and right edge (exclusive) of the red ink within a rectangle; left is
// not below right when there is none.
inline std::pair<int, int> redInkSpan(const QImage& image, const QRect& area)
{
    int left = area.right() + 1;
    int right = area.left();
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (isRed(image.pixel(x, y))) {
                left = std::min(left, x);
                right = std::max(right, x + 1);
            }
    return {left, right};
}

} // namespace velquarin::test
