#include "WindowTestSupport.h"

#include "window/qt/Form1.h"

#include <QGuiApplication>
#include <QImage>
#include <QScreen>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>

// Form1 below 96 dpi (these tests run with QT_FONT_DPI=72): every box shrinks
// with the twips, the photograph's box to 119 x 118, smaller than the image.

namespace velquarin {
namespace {

// The largest difference of any colour channel between two images of one size.
int largestDifference(const QImage& a, const QImage& b)
{
    int largest = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            largest = std::max(
                {largest, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q))});
        }
    return largest;
}

TEST(Form1LowDensity, TheWholePhotographShowsInItsSmallerBoxScaledSmoothly)
{
    ASSERT_EQ(qRound(QGuiApplication::primaryScreen()->logicalDotsPerInch()), 72) << "run with QT_FONT_DPI=72";
    Form1 form([] { return SerialPair{1, std::nullopt}; });
    form.show();
    test::activate(form);
    EXPECT_EQ(form.size(), QSize(308, 129));
    const QRect box = form.findChild<QWidget*>("Picture1")->geometry();
    ASSERT_EQ(box, QRect(180, 6, 119, 118));

    const QImage shown = form.grab().toImage().convertToFormat(QImage::Format_RGB32).copy(box);
    const QImage photo = QImage(":/source/velquarin-photo.jpg").convertToFormat(QImage::Format_RGB32);
    const QImage smooth = photo.scaled(box.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const QImage blocky = photo.scaled(box.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
    EXPECT_LE(largestDifference(shown, smooth), 2);
    EXPECT_GT(largestDifference(shown, blocky), 16) << "scaled, but not smoothly";
    EXPECT_GT(largestDifference(shown, photo.copy(QRect(QPoint(0, 0), box.size()))), 16) << "cropped, not scaled";
}

} // namespace
} // namespace velquarin
