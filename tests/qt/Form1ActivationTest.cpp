#include "FakeDrives.h"
#include "WindowTestSupport.h"

#include "window/qt/Form1.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

namespace velquarin {
namespace {

using test::FakeDrive;
using test::FakeDrives;

constexpr std::int32_t fixed = FixedDrive;

QString fieldText(const Form1& form, const char* name)
{
    const auto* field = form.findChild<QLineEdit*>(name);
    return field ? field->text() : QStringLiteral("<no %1>").arg(name);
}

struct DriveCase {
    const char* name;
    std::vector<FakeDrive> drives;
    const char* text1;
    const char* text2;
};

void PrintTo(const DriveCase& drives, std::ostream* out)
{
    *out << drives.name;
}

class Form1ActivationTest : public testing::TestWithParam<DriveCase> {};

TEST_P(Form1ActivationTest, ShowsTheSerialsOfTheFixedDrivesCAndD)
{
    FakeDrives drives(GetParam().drives);
    Form1 form(drives.lookup());
    EXPECT_EQ(fieldText(form, "Text1"), "Text1");
    EXPECT_EQ(fieldText(form, "Text2"), "Text1");
    EXPECT_EQ(drives.lookups(), 0);

    form.showCentred();
    test::activate(form);

    EXPECT_EQ(drives.lookups(), 1);
    EXPECT_EQ(fieldText(form, "Text1"), GetParam().text1);
    EXPECT_EQ(fieldText(form, "Text2"), GetParam().text2);
}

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
    FakeDrives drives({{fixed, "C", 111}, {fixed, "D", 222}});
    Form1 form(drives.lookup());
    form.showCentred();
    test::activate(form);
    auto* text1 = form.findChild<QLineEdit*>("Text1");
    auto* text2 = form.findChild<QLineEdit*>("Text2");
    QTest::keyClicks(text1, "typed");
    text2->setText("also typed");
    ASSERT_EQ(text1->text(), "111typed");

    QWidget other;
    other.setObjectName("other");
    test::activate(other);
    EXPECT_EQ(text1->text(), "111typed") << "leaving Form1 runs nothing";
    EXPECT_EQ(drives.lookups(), 1);

    test::activate(form);
    EXPECT_EQ(drives.lookups(), 2);
    EXPECT_EQ(text1->text(), "111");
    EXPECT_EQ(text2->text(), "222");
}

TEST(Form1Activation, FailureKeepsTheFieldsAndIsReportedOnceWithNumberAndDescription)
{
    FakeDrives drives({{fixed, "C", 1}});
    drives.failWith(DriveServiceError(ENOENT, std::to_string(ENOENT), std::strerror(ENOENT)));
    Form1 form(drives.lookup());
    QSignalSpy failures(&form, &Form1::activateFailed);
    form.showCentred();
    test::activate(form);

    ASSERT_EQ(failures.count(), 1);
    EXPECT_EQ(failures.at(0).at(0).toString(), "Error 2: No such file or directory");
    EXPECT_EQ(fieldText(form, "Text1"), "Text1");
    EXPECT_EQ(fieldText(form, "Text2"), "Text1");

    // The message box is another window of the program: activation coming back
    // from it must not run the failed handler again.
    QWidget other;
    other.setObjectName("other");
    test::activate(other);
    test::activate(form);
    EXPECT_EQ(drives.lookups(), 1);
    EXPECT_EQ(failures.count(), 1);
}

TEST(Form1Activation, SelectAllAndCopyPutExactlyTheDigitsOnTheClipboard)
{
    FakeDrives drives({{fixed, "C", -1598230542}, {fixed, "D", 1}});
    Form1 form(drives.lookup());
    form.showCentred();
    test::activate(form);
    auto* text1 = form.findChild<QLineEdit*>("Text1");
    ASSERT_TRUE(text1->hasFocus());
    QGuiApplication::clipboard()->clear();

    QTest::keyClick(text1, Qt::Key_End);
    QTest::keyClick(text1, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(text1, Qt::Key_C, Qt::ControlModifier);

    EXPECT_EQ(QGuiApplication::clipboard()->text(), "-1598230542");
}

} // namespace
} // namespace velquarin
