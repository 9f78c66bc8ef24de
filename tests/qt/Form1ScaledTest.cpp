/*
 * Checks the form on a screen with a device pixel ratio of 1.5. The fixture shows and activates
 * the form, then grabs it once. Widget geometry stays in logical pixels while the grab is in
 * device pixels, so the tests multiply by 1.5 to find a widget in the image.
 */
#include "GrabChecks.h"
#include "WindowTestSupport.h"

#include "window/qt/Form1.h"

#include <QFontInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

// Form1 on a denser screen (these tests run with QT_SCALE_FACTOR=1.5, as on a
// 144 dpi desktop): every place, size and font grows by the same ratio.

namespace velquarin {
namespace {

const QRgb ground = qRgb(64, 64, 64);

class Form1Scaled : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_DOUBLE_EQ(QGuiApplication::primaryScreen()->devicePixelRatio(), 1.5) << "run with QT_SCALE_FACTOR=1.5";
        form.show();
        test::activate(form);
        // RGB32 pixels read back with full alpha, as qRgb gives them, so they compare directly
        // with the ground colour.
        image = form.grab().toImage().convertToFormat(QImage::Format_RGB32);
    }

    Form1 form{[] { return SerialPair{1234, 5678}; }};
    QImage image;
};

TEST_F(Form1Scaled, ClientAreaIs615By258DevicePixels)
{
    EXPECT_EQ(form.size(), QSize(410, 172)) << "in device-independent pixels";
    EXPECT_EQ(image.size(), QSize(615, 258));
    for (const QPoint& point : {QPoint(0, 0), QPoint(614, 0), QPoint(0, 257), QPoint(614, 257), QPoint(12, 90)})
        EXPECT_EQ(image.pixel(point), ground) << point.x() << "," << point.y();
}

TEST_F(Form1Scaled, FontsGrowWithTheLayout)
{
    // 13.5 pt is 18 px at 96 dpi, 27 device pixels here.
    const QFont font = form.findChild<QWidget*>("Text1")->font();
    // QFontInfo answers in logical pixels: 18 x 1.5 = 27.
    EXPECT_EQ(std::lround(QFontInfo(font).pixelSize() * form.devicePixelRatioF()), 27);
}

TEST_F(Form1Scaled, LabelTextStaysCentredInDevicePixels)
{
    for (const char* name : {"Label4", "Label2", "Label3", "Label1"}) {
        SCOPED_TRACE(name);
        const QRect logical = form.findChild<QLabel*>(name)->geometry();
        const QRect device(std::lround(logical.left() * 1.5), std::lround(logical.top() * 1.5),
            std::lround(logical.width() * 1.5), std::lround(logical.height() * 1.5));
        // The right edge is exclusive, so (left + right) / 2 is the middle of the ink; it may be
        // off by one logical pixel, 1.5 device pixels.
        const auto [left, right] = test::redInkSpan(image, device);
        ASSERT_LT(left, right) << "no red text";
        EXPECT_LE(std::abs((left + right) / 2.0 - (device.left() + device.width() / 2.0)), 1.5);
    }
}

TEST_F(Form1Scaled, PhotographFillsItsScaledBox)
{
    // Picture1 at 240, 8 with 158 x 157 becomes 360, 12 with 237 x 235.5.
    EXPECT_NE(image.pixel(361, 13), ground);
    // The box ends at 360 + 237 = 597 and 12 + 235.5 = 247.5: this point lies just inside, the
    // next two just outside.
    EXPECT_NE(image.pixel(595, 245), ground);
    EXPECT_EQ(image.pixel(599, 100), ground);
    EXPECT_EQ(image.pixel(450, 249), ground);
}

} // namespace
} // namespace velquarin
