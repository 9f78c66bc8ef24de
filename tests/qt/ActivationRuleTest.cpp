#include "window/qt/ActivationRule.h"

#include <QWindow>

#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace velquarin {
namespace {

// A history of Form1's showing and the program's focus window, one character
// an event: 'S' Form1 is shown; the focus moves to 'F' Form1, 'W' another
// window of the program, 'P' a popup (a field's context menu), 'T' a tooltip,
// or '-' out of the program. And the events on which Form1's handler must run,
// 'r' for run and '.' for not.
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

TEST_P(ActivationRuleTest, RunsOnFirstShowingAndOnReturnFromAnotherWindowOfTheProgram)
{
    QWindow form;
    QWindow other;
    QWindow popup;
    popup.setFlags(Qt::Popup);
    QWindow toolTip;
    toolTip.setFlags(Qt::ToolTip);
    const std::map<char, const QWindow*> windows{
        {'F', &form}, {'W', &other}, {'P', &popup}, {'T', &toolTip}, {'-', nullptr}};
    ActivationRule rule;
    std::string runs;
    for (const char event : GetParam().changes) {
        const bool due = event == 'S' ? rule.recordShowing() : rule.focusMoved(windows.at(event), &form);
        runs += due ? 'r' : '.';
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
        FocusHistory{"RepeatedFocusOnForm", "FF", "r."}, FocusHistory{"NeverOnOtherWindows", "W-W", "..."},
        // Shown without anybody giving it the focus (no window manager), or
        // with the focus following later: the showing alone runs the handler.
        FocusHistory{"ShownNeverFocused", "S", "r"}, FocusHistory{"ShownThenFocused", "SF", "r."},
        FocusHistory{"ShownThenClickedLater", "S-F", "r.."}, FocusHistory{"ShownAgain", "SFS", "r.."},
        FocusHistory{"ShownThenBackFromAnotherWindow", "SFWF", "r..r"},
        FocusHistory{"ShownThenBackFromAnotherApplication", "SF-F", "r..."},
        // A context menu or a tooltip is not another window of the program.
        FocusHistory{"ContextMenuOpenedAndClosed", "SFPF", "r..."}, FocusHistory{"ToolTipShownAndGone", "SFTF", "r..."},
        FocusHistory{"ContextMenuOfAnotherWindow", "SFWPWF", "r....r"},
        FocusHistory{"ContextMenuThenAnotherApplication", "SFP-F", "r...."}),
    [](const testing::TestParamInfo<FocusHistory>& info) { return std::string(info.param.name); });

} // namespace
} // namespace velquarin
