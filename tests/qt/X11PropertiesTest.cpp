#include "window/qt/X11Properties.h"

#include <gtest/gtest.h>

#include <array>

namespace velquarin {
namespace {

// _NET_FRAME_EXTENTS and _NET_WM_STRUT give left, right, top and bottom in
// device pixels; QMargins takes left, top, right and bottom.
TEST(X11Properties, EdgesBecomeMarginsInDeviceIndependentPixels)
{
    struct Case {
        std::array<std::uint32_t, 4> edges;
        qreal ratio;
        QMargins margins;
    };
    const Case cases[] = {
        {{1, 2, 3, 4}, 1.0, QMargins(1, 3, 2, 4)}, {{3, 6, 30, 0}, 1.5, QMargins(2, 20, 4, 0)},
        {{5, 1, 7, 2}, 2.0, QMargins(3, 4, 1, 1)}, // halves round up
    };
    for (const Case& c : cases) {
        const QMargins margins = x11::logicalMargins(c.edges, c.ratio);
        EXPECT_EQ(margins, c.margins) << "at ratio " << c.ratio << ": " << margins.left() << " " << margins.top() << " "
                                      << margins.right() << " " << margins.bottom();
    }
}

} // namespace
} // namespace velquarin
