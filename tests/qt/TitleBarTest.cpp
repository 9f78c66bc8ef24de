#include "WindowTestSupport.h"

#include "window/qt/TitleBar.h"

#include <QImage>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <vector>

// The title bar the window draws itself natively on Wayland, on a window of
// its own under Qt's offscreen platform, clicked along its length.

namespace velquarin {
namespace {

class TitleBarTest : public testing::Test {
protected:
    TitleBarTest()
    {
        window.setWindowTitle(QStringLiteral("Velquarin 2000 - Tolbrena"));
        window.resize(410, 196);
        bar->setGeometry(0, 0, 410, bar->sizeHint().height());
    }

    // Shows the window again where a click closed it.
    void showAgain()
    {
        if (!window.isVisible())
            test::activate(window);
    }

    // Where along the bar's middle a click closes the window.
    std::vector<int> closingPlaces()
    {
        test::activate(window);
        std::vector<int> closing;
        for (int x = 0; x < bar->width(); ++x) {
            QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(x, bar->height() / 2));
            EXPECT_EQ(window.windowState(), Qt::WindowNoState) << "at " << x;
            if (!window.isVisible())
                closing.push_back(x);
            showAgain();
        }
        return closing;
    }

    QWidget window{nullptr, Qt::Dialog | Qt::FramelessWindowHint};
    TitleBar* bar = new TitleBar(&window);
};

TEST_F(TitleBarTest, IsAsWideAsTheWindowAndAsHighAsTheStyleDrawsATitleBar)
{
    EXPECT_EQ(bar->sizeHint().width(), 410);
    EXPECT_GT(bar->sizeHint().height(), 10);
    EXPECT_EQ(bar->focusPolicy(), Qt::NoFocus);
}

TEST_F(TitleBarTest, OffersClosingAloneThroughOneCloseBoxAtItsRightEnd)
{
    const std::vector<int> closing = closingPlaces();
    ASSERT_FALSE(closing.empty()) << "no close box";
    EXPECT_EQ(closing.back() - closing.front(), int(closing.size() - 1)) << "more than one close box";
    EXPECT_GT(closing.front(), bar->width() * 3 / 4) << "the close box is not at the right end";
}

TEST_F(TitleBarTest, DrawsNoOtherButtonThanTheCloseBox)
{
    // Without a caption, the bar left of the close box is its plain ground,
    // which styles may shade from top to bottom; its edges may be a frame
    // with rounded corners.
    window.setWindowTitle(QString());
    const std::vector<int> closing = closingPlaces();
    ASSERT_FALSE(closing.empty()) << "no close box";
    const QImage shown = bar->grab().toImage();
    int uneven = 0;
    for (int y = 2; y < shown.height() - 2; ++y)
        for (int x = 4; x < closing.front() - 4; ++x)
            uneven += shown.pixel(x, y) != shown.pixel(4, y);
    EXPECT_EQ(uneven, 0);
}

TEST_F(TitleBarTest, ClosesOnlyWhenTheButtonIsReleasedOverTheCloseBox)
{
    const std::vector<int> closing = closingPlaces();
    ASSERT_FALSE(closing.empty()) << "no close box";
    const int middle = bar->height() / 2;
    QTest::mousePress(bar, Qt::LeftButton, {}, QPoint(closing.front(), middle));
    QTest::mouseRelease(bar, Qt::LeftButton, {}, QPoint(bar->width() / 2, middle));
    EXPECT_TRUE(window.isVisible()) << "released away from the close box";
    QTest::mousePress(bar, Qt::LeftButton, {}, QPoint(closing.front(), middle));
    QTest::mouseRelease(bar, Qt::LeftButton, {}, QPoint(closing.back(), middle));
    EXPECT_FALSE(window.isVisible()) << "released over the close box";
}

} // namespace
} // namespace velquarin
