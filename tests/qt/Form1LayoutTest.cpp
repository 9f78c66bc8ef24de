/*
 * Checks Form1's appearance and keyboard behaviour in two stages. Form1Layout builds a form with
 * fixed serials and asks its widgets for places, fonts, labels, tab order, accessible names and
 * reactions to outside changes of the window. Form1Grab adds a picture of the shown form, taken
 * while Text1 has the focus, and tests read pixels from it. Both stages use the same coordinates,
 * counted from the top left corner of the client area.
 */
#include "GrabChecks.h"
#include "WindowTestSupport.h"

#include "window/qt/EmbeddedImages.h"
#include "window/qt/Form1.h"

#include <QAccessible>
#include <QBuffer>
#include <QFontInfo>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QResource>
#include <QScreen>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

// These figures are for 96 dots per inch: the tests run with QT_FONT_DPI=96.

namespace velquarin {
namespace {

// The window's background colour, compared with whole RGB32 pixels, so it must match exactly in
// every channel.
const QRgb ground = qRgb(64, 64, 64);

struct ControlPlace {
    const char* name;
    QRect pixels;
};

// Each rectangle is left, top, width and height, so Picture1 covers columns 240 to 397 and rows 8
// to 164. The pixel tests further down repeat some of these figures and must change along with
// them.
const std::vector<ControlPlace> places{
    {"Text1", {16, 8, 209, 32}},
    {"Text2", {16, 48, 209, 32}},
    {"Picture1", {240, 8, 158, 157}},
    {"Label4", {16, 88, 201, 17}},
    {"Label2", {16, 104, 193, 17}},
    {"Label3", {16, 121, 193, 17}},
    {"Label1", {16, 144, 193, 17}},
};

// GoogleTest builds a new fixture for each test, so focus, size and window state do not carry
// over. The form is not shown here: tests that need a live window show and activate it themselves.
class Form1Layout : public testing::Test {
protected:
    Form1Layout()
        : form([] { return SerialPair{1234, 5678}; })
    {
    }

    // Finds a control by its object name; a name that matches nothing gives null.
    QWidget* control(const char* name) const { return form.findChild<QWidget*>(name); }

    Form1 form;
};

TEST_F(Form1Layout, WindowHasItsCaptionAndFixedClientSize)
{
    // Fatal, since at another resolution the sizes below would fail for a reason that has nothing
    // to do with the form.
    ASSERT_EQ(qRound(QGuiApplication::primaryScreen()->logicalDotsPerInch()), 96) << "run with QT_FONT_DPI=96";
    EXPECT_EQ(form.windowTitle(), "Velquarin 2000 - Tolbrena");
    EXPECT_EQ(form.size(), QSize(410, 172));
    // Equal minimum and maximum sizes are what keep the user from resizing the window.
    EXPECT_EQ(form.minimumSize(), QSize(410, 172));
    EXPECT_EQ(form.maximumSize(), QSize(410, 172));
    const Qt::WindowFlags flags = form.windowFlags();
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
}

TEST_F(Form1Layout, EveryControlHasItsPlaceInDevicePixels)
{
    form.show();
    test::activate(form);
    for (const auto& place : places) {
        SCOPED_TRACE(place.name);
        const QWidget* widget = control(place.name);
        ASSERT_NE(widget, nullptr);
        EXPECT_EQ(widget->geometry(), place.pixels);
        EXPECT_EQ(widget->devicePixelRatioF(), 1.0);
    }
}

TEST_F(Form1Layout, ClientAreaIsCentredOnTheAvailableScreen)
{
    form.show();
    test::activate(form);
    const QRect available = form.screen()->availableGeometry();
    // QRect::center() works in whole pixels, so a span of even width has its centre half a pixel
    // off; one pixel of difference allows for that.
    EXPECT_LE(std::abs(form.geometry().center().x() - available.center().x()), 1);
    EXPECT_LE(std::abs(form.geometry().center().y() - available.center().y()), 1);
}

// The pixel size follows from the points at 96 dots per inch as points * 96 / 72: 13.5 points give
// 18 pixels and 8.25 give 11.
struct FontCase {
    const char* control;
    const char* family;
    double points;
    int pixels;
    bool bold;
};

TEST_F(Form1Layout, FontsAreAskedForByNameInPoints)
{
    const std::vector<FontCase> fonts{
        {"Text1", "MS Sans Serif", 13.5, 18, false},
        {"Text2", "MS Sans Serif", 13.5, 18, false},
        {"Label4", "Verdana", 9, 12, false},
        {"Label2", "Verdana", 12, 16, true},
        {"Label3", "Verdana", 8.25, 11, false},
        {"Label1", "Verdana", 12, 16, true},
    };
    for (const auto& expected : fonts) {
        SCOPED_TRACE(expected.control);
        const QFont font = control(expected.control)->font();
        ASSERT_FALSE(font.families().isEmpty());
        // QFont keeps the family that was asked for, while QFontInfo reports the one found on this
        // system, so the two checks differ on purpose.
        EXPECT_EQ(font.families().first(), expected.family);
        EXPECT_EQ(QFontInfo(font).family(), "DejaVu Sans") << "fontconfig's stand-in here";
        EXPECT_DOUBLE_EQ(font.pointSizeF(), expected.points);
        EXPECT_EQ(QFontInfo(font).pixelSize(), expected.pixels);
        EXPECT_EQ(font.bold(), expected.bold);
        EXPECT_FALSE(font.italic() || font.underline() || font.strikeOut());
    }
}

TEST_F(Form1Layout, LabelsHoldTheBrandingAndNeverTakeTheFocus)
{
    const std::vector<std::pair<const char*, const char*>> labels{
        {"Label4", "powered by"},
        {"Label2", "Velquarin"},
        {"Label3", "Serial numbers at a glance"},
        {"Label1", "www.tolbrena.com"},
    };
    form.show();
    test::activate(form);
    for (const auto& [name, text] : labels) {
        SCOPED_TRACE(name);
        auto* label = form.findChild<QLabel*>(name);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text(), text);
        EXPECT_EQ(label->focusPolicy(), Qt::NoFocus);
        // A click on a label must leave the focus in Text1, where the first activation put it.
        QTest::mouseClick(label, Qt::LeftButton);
        EXPECT_EQ(QApplication::focusWidget(), control("Text1"));
    }
}

TEST_F(Form1Layout, FocusStartsInText1AndTabsThroughText2AndPicture1)
{
    form.show();
    test::activate(form);
    EXPECT_EQ(QApplication::focusWidget(), control("Text1"));

    std::vector<std::string> forward;
    for (int i = 0; i < 3; ++i) {
        // The key goes to whichever widget has the focus at that moment, so each step starts where
        // the last one ended. The third Tab returns to Text1 and so proves that the ring holds no
        // further control.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        forward.push_back(QApplication::focusWidget()->objectName().toStdString());
    }
    EXPECT_EQ(forward, (std::vector<std::string>{"Text2", "Picture1", "Text1"}));

    std::vector<std::string> backward;
    for (int i = 0; i < 3; ++i) {
        // Shift+Tab reaches a widget as Key_Backtab with the Shift modifier, not as Key_Tab.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        backward.push_back(QApplication::focusWidget()->objectName().toStdString());
    }
    EXPECT_EQ(backward, (std::vector<std::string>{"Picture1", "Text2", "Text1"}));
}

struct AccessibleControl {
    const char* control;
    QAccessible::Role role;
    const char* name;
};

TEST_F(Form1Layout, ScreenReadersHearWhatEachControlIs)
{
    form.show();
    test::activate(form);
    const std::vector<AccessibleControl> controls{
        {"Text1", QAccessible::EditableText, "Serial number of drive C"},
        {"Text2", QAccessible::EditableText, "Serial number of drive D"},
        {"Picture1", QAccessible::Graphic, "Velquarin 2000 product photograph"},
        {"Label4", QAccessible::StaticText, "powered by"},
        {"Label2", QAccessible::StaticText, "Velquarin"},
        {"Label3", QAccessible::StaticText, "Serial numbers at a glance"},
        {"Label1", QAccessible::StaticText, "www.tolbrena.com"},
    };
    for (const auto& expected : controls) {
        SCOPED_TRACE(expected.control);
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(control(expected.control));
        ASSERT_NE(accessible, nullptr);
        EXPECT_EQ(accessible->role(), expected.role);
        EXPECT_EQ(accessible->text(QAccessible::Name), expected.name);
    }
    // A field's description is its tooltip, with the number it shows.
    EXPECT_EQ(QAccessible::queryAccessibleInterface(control("Text1"))->text(QAccessible::Description),
        "Serial number of drive C: 0000-04D2");
}

// What a window manager may do to the window although its hints say otherwise.
TEST_F(Form1Layout, ReturnsToNormalWhenMinimisedMaximisedOrMadeFullScreen)
{
    form.show();
    test::activate(form);
    const QPoint place = form.pos();
    for (const Qt::WindowState state : {Qt::WindowMinimized, Qt::WindowMaximized, Qt::WindowFullScreen}) {
        SCOPED_TRACE(state);
        // Set on the window handle, beneath the widget, which is where a change by a window
        // manager arrives.
        form.windowHandle()->setWindowStates(state);
        // The way back may take some events, so it is waited for before the widget's own state,
        // size and position are compared.
        EXPECT_TRUE(QTest::qWaitFor([this] { return form.windowHandle()->windowStates() == Qt::WindowNoState; }));
        EXPECT_EQ(form.windowState(), Qt::WindowNoState);
        EXPECT_TRUE(form.isVisible());
        EXPECT_EQ(form.size(), QSize(410, 172));
        EXPECT_EQ(form.pos(), place);
    }
}

TEST_F(Form1Layout, ReturnsToItsFixedSizeWhenResized)
{
    form.show();
    test::activate(form);
    // QWidget::resize() would clamp the size to the fixed limits at once and test nothing; the
    // handle takes the new size.
    form.windowHandle()->resize(600, 400);
    EXPECT_TRUE(QTest::qWaitFor([this] { return form.windowHandle()->size() == QSize(410, 172); }));
    EXPECT_EQ(form.size(), QSize(410, 172));
}

class Form1Grab : public Form1Layout {
protected:
    void SetUp() override
    {
        form.show();
        test::activate(form);
        // In RGB32 a pixel can be compared directly with a qRgb() value or with a pixel of another
        // converted image.
        image = form.grab().toImage().convertToFormat(QImage::Format_RGB32);
        // A failed assertion in SetUp() keeps the test body from running, so no test reads pixels
        // outside the image.
        ASSERT_EQ(image.size(), QSize(410, 172));
    }

    QImage image;
};

TEST_F(Form1Grab, GroundIsDarkGreyAroundTheControls)
{
    // The four corners and the gaps between controls. For example, (230, 60) lies between Text2,
    // which ends at column 224, and Picture1, which starts at 240; (120, 43) lies between the two
    // fields.
    const std::vector<QPoint> groundPoints{
        {0, 0}, {409, 0}, {0, 171}, {409, 171}, {8, 60}, {230, 60}, {405, 90}, {300, 168}, {220, 100}, {120, 43}};
    for (const QPoint& point : groundPoints)
        EXPECT_EQ(image.pixel(point), ground) << point.x() << "," << point.y();
}

TEST_F(Form1Grab, LabelTextIsRedOnGreyAndCentredInEachLabel)
{
    for (const char* name : {"Label4", "Label2", "Label3", "Label1"}) {
        SCOPED_TRACE(name);
        const QRect area = control(name)->geometry();
        const auto [left, right] = test::redInkSpan(image, area);
        // A label without red ink must stop here, as a centre computed from an empty span would
        // mean nothing.
        ASSERT_LT(left, right) << "no red text";
        const double inkCentre = (left + right) / 2.0;
        // Computed in floating point, as the widths are odd: Label4 starts at 16 and is 201 wide,
        // so its centre is 116.5.
        const double labelCentre = area.left() + area.width() / 2.0;
        EXPECT_LE(std::abs(inkCentre - labelCentre), 1.0) << "ink " << left << ".." << right;
        // Opaque label ground in the window's own grey at both ends.
        EXPECT_EQ(image.pixel(area.left(), area.top()), ground);
        EXPECT_EQ(image.pixel(area.right(), area.bottom()), ground);
    }
}

TEST_F(Form1Grab, PhotographIsShownAtItsPlaceAtNaturalSize)
{
    const QImage photo = QImage(":/source/velquarin-photo.jpg").convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(photo.size(), QSize(158, 157));
    const QPoint origin(240, 8);
    // Differences are counted and checked once, so a misplaced photograph gives one failure
    // instead of up to 24806.
    int different = 0;
    for (int y = 0; y < photo.height(); ++y)
        for (int x = 0; x < photo.width(); ++x)
            different += image.pixel(origin + QPoint(x, y)) != photo.pixel(x, y);
    EXPECT_EQ(different, 0);
    // Nothing else of the box shows: ground right beside and right below it.
    for (int y = 8; y < 165; y += 13)
        EXPECT_EQ(image.pixel(398, y), ground) << y;
    // Row 165 is the first below the photograph, as 8 + 157 is 165; likewise column 398 is the
    // first to its right.
    for (int x = 240; x < 398; x += 13)
        EXPECT_EQ(image.pixel(x, 165), ground) << x;
    EXPECT_EQ(image.pixel(239, 8), ground);
    EXPECT_EQ(image.pixel(240, 7), ground);
}

TEST_F(Form1Grab, Picture1ShowsAFocusFrameWhileItHasTheFocus)
{
    QWidget* picture = control("Picture1");
    const QRect box = picture->geometry();
    // By keyboard, as Qt's styles draw the frame for keyboard users.
    QTest::keyClick(control("Text1"), Qt::Key_Tab);
    // The second Tab is sent to Text2, where the first one has moved the focus, and takes it on to
    // Picture1.
    QTest::keyClick(control("Text2"), Qt::Key_Tab);
    ASSERT_TRUE(picture->hasFocus());
    const QImage focused = form.grab().toImage().convertToFormat(QImage::Format_RGB32);
    // Compared with the window as it was with the focus in Text1: the frame
    // changes the box's edge and leaves its middle alone.
    int edge = 0;
    int middle = 0;
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x) {
            const bool changed = focused.pixel(x, y) != image.pixel(x, y);
            // The edge is a band four pixels wide: columns 240 to 243 and 394 to 397 belong to it,
            // and 244 to 393 can be middle.
            const bool nearEdge = !box.adjusted(4, 4, -4, -4).contains(x, y);
            (nearEdge ? edge : middle) += changed;
        }
    // The limit is half the box's outline, 2 * (158 + 157) / 2 or 315 pixels, so a dotted frame
    // can pass but a few stray pixels cannot.
    EXPECT_GT(edge, 2 * (box.width() + box.height()) / 2) << "no frame round the box";
    EXPECT_EQ(middle, 0);
}

} // namespace
} // namespace velquarin
