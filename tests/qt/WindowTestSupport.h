#pragma once

#include <QApplication>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace velquarin::test {

// Shows a window and waits until Qt has made it the program's focus window and
// the events that came with it have been handled.
inline void activate(QWidget& window)
{
    if (!window.isVisible())
        window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window)) << window.objectName().toStdString();
    QApplication::processEvents();
}

} // namespace velquarin::test
