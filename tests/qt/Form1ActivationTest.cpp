#include "FakeDriveService.h"
#include "WindowTestSupport.h"

#include "drives/DriveSerialLookup.h"
#include "platform/SystemFailure.h"
#include "window/qt/Form1.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QWindow>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <exception>
#include <limits>
#include <new>
#include <ostream>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

namespace velquarin {
namespace {

using test::FakeDriveEntry;
using test::FakeDriveSystem;

constexpr std::int32_t fixed = FixedDrive;

// A missing field yields a text such as "<no Text1>", so the comparison fails and names the field
// instead of crashing on a null pointer.
QString fieldText(const Form1& form, const char* name)
{
    const auto* field = form.findChild<QLineEdit*>(name);
    return field ? field->text() : QStringLiteral("<no %1>").arg(name);
}

// The drives on offer and the texts that the two fields must show after activation.
struct DriveCase {
    const char* name;
    std::vector<FakeDriveEntry> drives;
    const char* text1;
    const char* text2;
};

// GoogleTest finds this through the argument's namespace and prints the case name in place of the
// raw bytes of the struct.
void PrintTo(const DriveCase& drives, std::ostream* out)
{
    *out << drives.name;
}

class Form1ActivationTest : public testing::TestWithParam<DriveCase> {};

TEST_P(Form1ActivationTest, ShowsTheSerialsOfTheFixedDrivesCAndD)
{
    FakeDriveSystem drives(GetParam().drives);
    Form1 form(DriveSerialLookup(drives.factory()));
    // Before the first showing both fields hold the same text, "Text1", and no drive has been
    // read. A handler that did nothing would therefore be noticed even in the cases that expect
    // empty fields.
    EXPECT_EQ(fieldText(form, "Text1"), "Text1");
    EXPECT_EQ(fieldText(form, "Text2"), "Text1");
    EXPECT_EQ(drives.servicesCreated(), 0);

    form.show();
    test::activate(form);

    // Showing and then activating count as one activation, so the drives are read once.
    EXPECT_EQ(drives.servicesCreated(), 1);
    EXPECT_EQ(fieldText(form, "Text1"), GetParam().text1);
    EXPECT_EQ(fieldText(form, "Text2"), GetParam().text2);
}

// Serials are shown as signed 32-bit numbers: the bits FFFFFFFF read -1 and 80000000 read
// -2147483648. A zero serial shows "0", whereas a drive that is absent, not fixed or lettered in
// lower case leaves its field empty.
INSTANTIATE_TEST_SUITE_P(Drives, Form1ActivationTest,
    testing::Values(DriveCase{"BothFixed", {{fixed, "C", 1234567}, {fixed, "D", 42}}, "1234567", "42"},
        DriveCase{"AtOrAbove2To31ShowsNegative",
            {{fixed, "C", -1}, {fixed, "D", std::numeric_limits<std::int32_t>::min()}}, "-1", "-2147483648"},
        DriveCase{"ZeroIsANumber", {{fixed, "C", 0}, {fixed, "D", std::numeric_limits<std::int32_t>::max()}}, "0",
            "2147483647"},
        DriveCase{"NoDrivesClearsBothFields", {}, "", ""},
        DriveCase{"OpticalDIsEmpty", {{fixed, "C", 7}, {OpticalDrive, "D", 8}}, "7", ""},
        DriveCase{"NetworkAndRamDiskAreEmpty", {{NetworkDrive, "C", 7}, {RamDisk, "D", 8}}, "", ""},
        DriveCase{"OnlyD", {{RemovableDrive, "A", 1}, {fixed, "D", 9}, {fixed, "E", 10}}, "", "9"},
        DriveCase{"LowerCaseLetterDoesNotMatch", {{fixed, "c", 5}, {fixed, "d", 6}}, "", ""}),
    [](const testing::TestParamInfo<DriveCase>& info) { return std::string(info.param.name); });

TEST(Form1Activation, ReturnFromAnotherWindowOfTheProgramOverwritesTypedText)
{
    FakeDriveSystem drives({{fixed, "C", 111}, {fixed, "D", 222}});
    Form1 form(DriveSerialLookup(drives.factory()));
    form.show();
    test::activate(form);
    auto* text1 = form.findChild<QLineEdit*>("Text1");
    auto* text2 = form.findChild<QLineEdit*>("Text2");
    // Typed at the end of the serial, which the assertion below confirms before the test relies on
    // it.
    QTest::keyClicks(text1, "typed");
    text2->setText("also typed");
    ASSERT_EQ(text1->text(), "111typed");

    QWidget other;
    other.setObjectName("other");
    test::activate(other);
    EXPECT_EQ(text1->text(), "111typed") << "leaving Form1 runs nothing";
    EXPECT_EQ(drives.servicesCreated(), 1);

    // Coming back reads the drives a second time, and both edits are lost, whether made by key or
    // by setText().
    test::activate(form);
    EXPECT_EQ(drives.servicesCreated(), 2);
    EXPECT_EQ(text1->text(), "111");
    EXPECT_EQ(text2->text(), "222");
}

TEST(Form1Activation, FirstShowingFillsTheFieldsWhetherOrNotTheWindowGetsTheFocus)
{
    FakeDriveSystem drives({{fixed, "C", 1234567}, {fixed, "D", 42}});
    Form1 form(DriveSerialLookup(drives.factory()));
    form.show();
    // Nothing has activated the window yet: no event has been handled.
    ASSERT_NE(QGuiApplication::focusWindow(), form.windowHandle());
    EXPECT_EQ(drives.servicesCreated(), 1);
    EXPECT_EQ(fieldText(form, "Text1"), "1234567");
    EXPECT_EQ(fieldText(form, "Text2"), "42");

    // The focus that follows is no second activation.
    test::activate(form);
    EXPECT_EQ(drives.servicesCreated(), 1);
}

// The number in the tooltip is the serial's unsigned bit pattern as two groups of four hexadecimal
// digits: -1985229329 is 89ABCDEF, shown as 89AB-CDEF.
TEST(Form1Activation, TooltipsNameTheDriveAndAddTheNumberAsWindowsPrintsIt)
{
    FakeDriveSystem drives({{fixed, "C", -1985229329}, {OpticalDrive, "D", 5}});
    Form1 form(DriveSerialLookup(drives.factory()));
    const auto toolTip = [&form](const char* name) { return form.findChild<QLineEdit*>(name)->toolTip(); };
    // The drive is named from construction on, while the number has to wait for the lookup.
    EXPECT_EQ(toolTip("Text1"), "Serial number of drive C");
    EXPECT_EQ(toolTip("Text2"), "Serial number of drive D");

    form.show();
    test::activate(form);
    EXPECT_EQ(toolTip("Text1"), "Serial number of drive C: 89AB-CDEF");
    EXPECT_EQ(toolTip("Text2"), "Serial number of drive D") << "an empty field has no number to add";
}

// What the lookup throws, and what the message box must say.
struct FailureCase {
    const char* name;
    // Held as an exception_ptr so that one table can carry exceptions of unrelated types, even a
    // thrown int.
    std::exception_ptr failure;
    const char* message;
};

void PrintTo(const FailureCase& failure, std::ostream* out)
{
    *out << failure.name;
}

class Form1Failure : public testing::TestWithParam<FailureCase> {};

TEST_P(Form1Failure, KeepsTheFieldsAndIsReportedOnceWithNumberAndDescription)
{
    int lookups = 0;
    // The return type is spelled out because the body has no return statement and would otherwise
    // be deduced as void.
    Form1 form([&lookups, failure = GetParam().failure]() -> SerialPair {
        ++lookups;
        std::rethrow_exception(failure);
    });
    // The spy has to be connected before show(), since the first showing already runs the handler.
    QSignalSpy failures(&form, &Form1::activateFailed);
    form.show();
    test::activate(form);

    ASSERT_EQ(failures.count(), 1);
    EXPECT_EQ(failures.at(0).at(0).toString(), GetParam().message);
    // The texts from before the showing are still there: a failed lookup neither clears nor half
    // fills the fields.
    EXPECT_EQ(fieldText(form, "Text1"), "Text1");
    EXPECT_EQ(fieldText(form, "Text2"), "Text1");

    // The message box is another window of the program: activation coming back
    // from it must not run the failed handler again.
    QWidget other;
    other.setObjectName("other");
    test::activate(other);
    test::activate(form);
    // Both counts matter: a second run that failed silently would raise only the first, and a
    // repeated report only the second.
    EXPECT_EQ(lookups, 1);
    EXPECT_EQ(failures.count(), 1);
}

INSTANTIATE_TEST_SUITE_P(Failures, Form1Failure,
    testing::Values(FailureCase{"DriveService",
                        std::make_exception_ptr(SystemFailure(ENOENT, std::to_string(ENOENT), std::strerror(ENOENT))),
                        "Error 2: No such file or directory"},
        FailureCase{"OutOfMemory", std::make_exception_ptr(std::bad_alloc()), "Error 12: Cannot allocate memory"},
        FailureCase{"SystemError",
            std::make_exception_ptr(std::system_error(EACCES, std::generic_category(), "opening")),
            "Error 13: Permission denied"},
        FailureCase{"AnyOtherException", std::make_exception_ptr(std::out_of_range("vector index 3")),
            "Error 131: State not recoverable (vector index 3)"},
        FailureCase{"NotAStdException", std::make_exception_ptr(42), "Error 131: State not recoverable"}),
    [](const testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

TEST(Form1Activation, SelectAllAndCopyPutExactlyTheDigitsOnTheClipboard)
{
    FakeDriveSystem drives({{fixed, "C", -1598230542}, {fixed, "D", 1}});
    Form1 form(DriveSerialLookup(drives.factory()));
    form.show();
    test::activate(form);
    auto* text1 = form.findChild<QLineEdit*>("Text1");
    ASSERT_TRUE(text1->hasFocus());
    // Emptied first, so that text left by an earlier test cannot satisfy the check.
    QGuiApplication::clipboard()->clear();

    // End drops any selection, so the copy depends on Ctrl+A having selected the text.
    QTest::keyClick(text1, Qt::Key_End);
    QTest::keyClick(text1, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(text1, Qt::Key_C, Qt::ControlModifier);

    EXPECT_EQ(QGuiApplication::clipboard()->text(), "-1598230542");
}

TEST(Form1Activation, ContextMenuOfAFieldIsNoOtherWindow)
{
    FakeDriveSystem drives({{fixed, "C", 2024}, {fixed, "D", 7}});
    Form1 form(DriveSerialLookup(drives.factory()));
    form.show();
    test::activate(form);
    auto* text1 = form.findChild<QLineEdit*>("Text1");
    QTest::keyClick(text1, Qt::Key_End);
    QTest::keyClicks(text1, "typed");

    // Opens the field's own menu as a right click does, gives it the focus as
    // X11 window managers do (the offscreen platform does not), picks an entry
    // and hands the focus back to Form1.
    const auto fromContextMenu = [&form, text1](const QString& entry) {
        QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(20, 10), text1->mapToGlobal(QPoint(20, 10)));
        QApplication::sendEvent(text1, &click);
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr) << "no context menu";
        ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
        menu->windowHandle()->requestActivate();
        // Activation is asynchronous. Without this wait the menu might close before it ever had
        // the focus, and the test would pass without trying the case.
        ASSERT_TRUE(QTest::qWaitFor([menu] { return QGuiApplication::focusWindow() == menu->windowHandle(); }));
        QAction* chosen = nullptr;
        for (QAction* action : menu->actions())
            if (action->text().remove(QLatin1Char('&')).startsWith(entry))
                chosen = action;
        ASSERT_NE(chosen, nullptr) << entry.toStdString();
        menu->close();
        // No events are handled between closing and triggering, so the entry still exists even if
        // the menu deletes itself once closed.
        chosen->trigger();
        test::activate(form);
    };
    fromContextMenu(QStringLiteral("Select All"));
    EXPECT_EQ(drives.servicesCreated(), 1) << "the menu came and went without reading the serials again";
    EXPECT_EQ(text1->text(), "2024typed");
    EXPECT_EQ(text1->selectedText(), "2024typed");

    QGuiApplication::clipboard()->clear();
    // Copies the selection made through the first menu, so it must have survived the focus going
    // to a menu and back.
    fromContextMenu(QStringLiteral("Copy"));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "2024typed");
    EXPECT_EQ(drives.servicesCreated(), 1);
}

} // namespace
} // namespace velquarin
