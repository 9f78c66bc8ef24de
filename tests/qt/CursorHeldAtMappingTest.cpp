#include "window/qt/CursorHeldAtMapping.h"

#include <QCoreApplication>
#include <QCursor>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>

#include <gtest/gtest.h>

// The cursor a window holds while it maps, on a window of its own under Qt's
// offscreen platform: a field's I-beam where the pointer lies over the field,
// given back once the pointer leaves it; nothing elsewhere.

namespace velquarin {
namespace {

class CursorHeldAtMappingTest : public testing::Test {
protected:
    CursorHeldAtMappingTest()
    {
        window.setGeometry(100, 100, 300, 100);
        field->setGeometry(10, 10, 200, 30);
        label->setGeometry(10, 50, 200, 30);
    }

    // Holds the cursor with the pointer at a point of the window.
    void holdWithPointerAt(QPoint inWindow)
    {
        QCursor::setPos(window.mapToGlobal(inWindow));
        held.holdBeforeMapping();
    }

    QWidget window;
    QLineEdit* field = new QLineEdit(&window);
    QLabel* label = new QLabel(QStringLiteral("powered by"), &window);
    CursorHeldAtMapping held{window};
};

TEST_F(CursorHeldAtMappingTest, TakeTheFieldsCursorUntilThePointerLeavesTheField)
{
    holdWithPointerAt(QPoint(50, 20));
    ASSERT_TRUE(window.testAttribute(Qt::WA_SetCursor));
    EXPECT_EQ(window.cursor().shape(), Qt::IBeamCursor);

    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(field, &leave);
    // A window's own cursor given back is the arrow.
    EXPECT_EQ(window.cursor().shape(), Qt::ArrowCursor);
    EXPECT_EQ(field->cursor().shape(), Qt::IBeamCursor);
}

TEST_F(CursorHeldAtMappingTest, TakeNoCursorWhereThePointerIsOverAControlWithoutOne)
{
    for (const QPoint point : {QPoint(50, 60), QPoint(250, 20), QPoint(-50, -50)}) {
        holdWithPointerAt(point);
        EXPECT_FALSE(window.testAttribute(Qt::WA_SetCursor)) << point.x() << "," << point.y();
    }
}

} // namespace
} // namespace velquarin
