#include "window/qt/ActivationRule.h"

#include <QWindow>

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace velquarin {
namespace {

// A history of the program's focus window, one character a change: 'F' Form1,
// 'W' another window of the program, '-' the focus left the program; and the
// changes on which Form1's handler must run, 'r' for run and '.' for not.
struct FocusHistory {
    const char* name;
    std::string changes;
    std::string expected;
};

void PrintTo(const FocusHistory& history, std::ostream* out)
{
    *out << history.changes;
}

class ActivationRuleTest : public testing::TestWithParam<FocusHistory> {};

TEST_P(ActivationRuleTest, RunsOnFirstActivationAndOnReturnFromAnotherWindowOfTheProgram)
{
    QWindow form;
    QWindow other;
    ActivationRule rule;
    std::string runs;
    for (const char change : GetParam().changes) {
        const QWindow* to = change == 'F' ? &form : change == 'W' ? &other : nullptr;
        runs += rule.focusMoved(to, &form) ? 'r' : '.';
    }
    EXPECT_EQ(runs, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(FocusHistories, ActivationRuleTest,
    testing::Values(FocusHistory{"FirstShow", "F", "r"}, FocusHistory{"FirstShowAfterAnotherWindow", "WF", ".r"},
        FocusHistory{"FirstShowAfterFocusElsewhere", "-F", ".r"},
        FocusHistory{"BackFromAnotherApplication", "F-F", "r.."},
        FocusHistory{"BackFromAnotherApplicationTwice", "F-F-F", "r...."},
        FocusHistory{"BackFromAnotherWindow", "FWF", "r.r"},
        FocusHistory{"BackFromAnotherWindowEveryTime", "FWFWF", "r.r.r"},
        FocusHistory{"AnotherWindowThenAnotherApplication", "FW-F", "r..."},
        FocusHistory{"AnotherApplicationThenAnotherWindow", "F-WF", "r..r"},
        FocusHistory{"RepeatedFocusOnForm", "FF", "r."}, FocusHistory{"NeverOnOtherWindows", "W-W", "..."}),
    [](const testing::TestParamInfo<FocusHistory>& info) { return std::string(info.param.name); });

} // namespace
} // namespace velquarin
