#include "FakeDriveService.h"

#include "drives/DriveSerialLookup.h"
#include "platform/SystemFailure.h"
#include "window/qt/Velquarin.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <set>
#include <string>

namespace velquarin {
namespace {

// Hidden windows are passed over, so a null result also means that the window exists but is not
// shown yet.
QWidget* topLevel(const char* name)
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->objectName() == name && widget->isVisible())
            return widget;
    return nullptr;
}

// Gives an empty string when the form or the field cannot be found, which is the same as for an
// empty field.
QString fieldText(const char* name)
{
    QWidget* form = topLevel("Form1");
    const auto* field = form ? form->findChild<QLineEdit*>(name) : nullptr;
    return field ? field->text() : QString();
}

// Runs the program, calling `step` from its event loop until it returns true;
// a program that does not end within ten seconds is stopped with status 99.
int runWhile(const SerialLookup& lookup, std::function<bool()> step)
{
    QTimer poll;
    // The step is held by reference and runs on this same thread, so it may touch widgets
    // directly.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (step())
            poll.stop();
    });
    poll.start(10);
    QTimer::singleShot(10000, qApp, [] { QApplication::exit(99); });
    return runForm1(*qApp, lookup);
}

TEST(Velquarin, EndsWithStatusZeroWhenTheWindowIsClosed)
{
    test::FakeDriveSystem drives({{FixedDrive, "C", 31}, {FixedDrive, "D", -32}});
    QString text1;
    QString text2;
    const int status = runWhile(DriveSerialLookup(drives.factory()), [&] {
        QWidget* form = topLevel("Form1");
        // Text1 holds its own name until the lookup has filled it, so any other text means that
        // the serials have arrived.
        if (!form || !form->isActiveWindow() || fieldText("Text1") == "Text1")
            return false;
        text1 = fieldText("Text1");
        text2 = fieldText("Text2");
        form->close();
        return true;
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(text1, "31");
    EXPECT_EQ(text2, "-32");
    EXPECT_EQ(drives.servicesCreated(), 1);
}

TEST(Velquarin, FailureShowsOneMessageBoxOverTheWindowAndEndsWithNonZeroStatus)
{
    int lookups = 0;
    const auto failingLookup = [&lookups]() -> SerialPair {
        ++lookups;
        throw SystemFailure(EACCES, std::to_string(EACCES), std::strerror(EACCES));
    };
    std::set<QMessageBox*> boxes;
    QString message;
    QString text1;
    QString text2;
    QString boxParent;
    bool modal = false;
    const int status = runWhile(failingLookup, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return false;
        boxes.insert(box);
        message = box->text();
        boxParent = box->parentWidget() ? box->parentWidget()->objectName() : QString();
        modal = box->isModal();
        text1 = fieldText("Text1");
        text2 = fieldText("Text2");
        box->button(QMessageBox::Ok)->click();
        return false; // keep watching: no second box may follow
    });
    EXPECT_EQ(status, 1);
    EXPECT_EQ(boxes.size(), 1u);
    EXPECT_EQ(message, "Error 13: Permission denied");
    EXPECT_TRUE(modal);
    EXPECT_EQ(boxParent, "Form1");
    EXPECT_EQ(text1, "Text1");
    EXPECT_EQ(text2, "Text1");
    EXPECT_EQ(lookups, 1);
}

} // namespace
} // namespace velquarin
