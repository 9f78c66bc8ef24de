#include "WindowQueries.h"
#include "platform/SystemFailure.h"
#include "platform/win32/UniqueHandles.h"
#include "window/FailureReport.h"
#include "window/win32/Form1.h"
#include "window/win32/VelquarinProgram.h"

#include <commctrl.h>

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <initializer_list>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

// The program's body run in-process with a fake lookup. What the user would
// do happens in steps run from a thread timer inside the program's own
// message loop (and inside the message box's, when one is up).
namespace velquarin::win32 {
namespace {

// One step: returns true when done, false to be tried again on the next tick.
using Step = std::function<bool()>;

// Runs its steps in order on the thread that built it, at most one per tick. A step that returns
// false runs again from its start on the next tick, so its side effects are repeated as well.
// Declare it after the variables its steps capture: it is then destroyed first, and no step can
// run on dead locals.
class Steps {
public:
    explicit Steps(std::vector<Step> steps)
        : steps_(std::move(steps))
    {
        // A timer callback receives no pointer to an object, so tick() finds its Steps through
        // this static. That allows one live Steps at a time; a second would take over the ticks of
        // the first.
        current = this;
        // With no window given, the timer belongs to the thread and its callback runs from
        // whichever loop dispatches the thread's messages. That is how steps go on while a message
        // box runs its own loop.
        timer_ = SetTimer(nullptr, 0, 20, &Steps::tick);
    }
    ~Steps()
    {
        KillTimer(nullptr, timer_);
        current = nullptr;
    }

    // Also true after a step has timed out, because tick() then moves next_ to the end; the
    // timeout itself is reported by ADD_FAILURE.
    bool allDone() const { return next_ == steps_.size(); }

private:
    static void CALLBACK tick(HWND, UINT, UINT_PTR, DWORD)
    {
        Steps* self = current;
        // KillTimer leaves a WM_TIMER already in the queue, so a tick can still arrive when
        // current is null. Ticks after the last step fall through here too.
        if (!self || self->allDone() || self->busy_)
            return;
        self->busy_ = true; // a step may open a modal loop of its own
        // A nested loop inside this call can dispatch further ticks; next_ moves on only after the
        // step has returned true.
        if (self->steps_[self->next_]()) {
            ++self->next_;
            // The allowance is per step: the 251st false result in a row gives up, which at 20 ms
            // a tick is about five seconds.
            self->tries_ = 0;
        } else if (++self->tries_ > 250) {
            ADD_FAILURE() << "step " << self->next_ << " never came true";
            // Stops further steps from running while the program winds down.
            self->next_ = self->steps_.size();
            PostQuitMessage(99); // ends the message box's loop too
        }
        self->busy_ = false;
    }

    static inline Steps* current = nullptr;
    std::vector<Step> steps_;
    std::size_t next_ = 0;
    int tries_ = 0;
    bool busy_ = false;
    UINT_PTR timer_ = 0;
};

// Searches the top-level windows of the desktop by class, hidden ones included. The result is null
// before the window is created and after it is destroyed, so the first steps use it to wait and
// the last expectations use it to check that the window is gone.
HWND form1Window()
{
    return FindWindowW(L"VelquarinForm1", nullptr);
}

// Looks the control up afresh on each call, so no handle is kept from one program run to the next.
// Null while Form1 does not exist.
HWND controlOf(const char* name)
{
    return GetDlgItem(form1Window(), Form1::controlId(name));
}

// Carries the criteria into findWindow() and the result back out, since an enumeration callback
// gets just one LPARAM.
struct WindowSearch {
    const wchar_t* className;
    bool visibleOnly;
    HWND found;
};

// Returning TRUE continues the enumeration and FALSE ends it, so the first match is the one kept.
BOOL CALLBACK findWindow(HWND window, LPARAM parameter)
{
    auto& search = *reinterpret_cast<WindowSearch*>(parameter);
    if (classOf(window) != search.className || (search.visibleOnly && !IsWindowVisible(window)))
        return TRUE;
    search.found = window;
    return FALSE;
}

// A top-level window of this thread by its class.
HWND windowOfThisThread(const wchar_t* className, bool visibleOnly = true)
{
    // Found stays null when no window matches. The search lives on this stack frame, which is
    // enough because EnumThreadWindows calls back before it returns.
    WindowSearch search{className, visibleOnly, nullptr};
    EnumThreadWindows(GetCurrentThreadId(), findWindow, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// #32770 is the system's class for dialogs, message boxes among them, so any visible dialog of
// this thread would match.
HWND messageBoxOfThisThread()
{
    return windowOfThisThread(L"#32770");
}

// Tells Form1 the pointer is over a control, as the system does.
void pointAt(HWND control)
{
    // Sent rather than posted, so Form1 has handled it by the time this returns and toolTipOf()
    // can read the outcome at once.
    SendMessageW(form1Window(), WM_SETCURSOR, reinterpret_cast<WPARAM>(control), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
}

// What the tooltip of a field says, or "(no tooltip)", once the pointer has
// been over it.
std::wstring toolTipOf(const char* field)
{
    pointAt(controlOf(field));
    // Hidden windows are included because a tooltip control stays invisible until it pops up. The
    // owner check that follows rejects a tooltip belonging to some other window.
    const HWND toolTips = windowOfThisThread(TOOLTIPS_CLASSW, false);
    if (!toolTips || GetWindow(toolTips, GW_OWNER) != form1Window())
        return L"(no tooltip)";
    return toolTipText(toolTips, form1Window(), controlOf(field));
}

// Keys as the keyboard gives them, to the focused window of the active one.
struct Key {
    WORD key;
    bool up;
};

// The events enter the input queue as one batch, so no other input comes between them. They are
// handled only once the message loop runs again, so their effect has to be read in a later step.
// Every key pressed needs its release in the list, or it stays down for whatever follows.
void press(std::initializer_list<Key> keys)
{
    std::vector<INPUT> inputs;
    for (const Key& key : keys) {
        INPUT input{};
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = key.key;
        input.ki.dwFlags = key.up ? KEYEVENTF_KEYUP : 0;
        inputs.push_back(input);
    }
    SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

void pressKey(WORD key)
{
    press({{key, false}, {key, true}});
}

// The pixels of a control's outermost rows and columns as it shows them.
std::vector<COLORREF> edgeOf(HWND control)
{
    RECT bounds{};
    GetClientRect(control, &bounds);
    const HDC dc = GetDC(control);
    std::vector<COLORREF> edge;
    // Samples go in a fixed order, top and bottom for each column, then left and right for each
    // row, so two readings of an unchanged size match index by index. Corners are counted twice: a
    // 4 by 3 client area gives 8 + 6 = 14 samples.
    for (int x = 0; x < bounds.right; ++x) {
        edge.push_back(GetPixel(dc, x, 0));
        edge.push_back(GetPixel(dc, x, bounds.bottom - 1));
    }
    for (int y = 0; y < bounds.bottom; ++y) {
        edge.push_back(GetPixel(dc, 0, y));
        edge.push_back(GetPixel(dc, bounds.right - 1, y));
    }
    ReleaseDC(control, dc);
    return edge;
}

// Compares only the length both have in common, so an empty reading yields 0.
int differences(const std::vector<COLORREF>& a, const std::vector<COLORREF>& b)
{
    int count = 0;
    for (std::size_t index = 0; index < a.size() && index < b.size(); ++index)
        count += a[index] != b[index];
    return count;
}

// The close is posted, so the step is finished and the tick has returned before Form1 handles it.
// Put it after a step that has seen the window: with a null handle PostMessageW posts to the
// thread and still reports success.
Step closeForm1()
{
    return [] { return PostMessageW(form1Window(), WM_CLOSE, 0, 0) != FALSE; };
}

// Hands out fixed serials and counts how often they are asked for. The function from lookup()
// holds a pointer to this object, which must therefore stay in place until runProgram() returns.
struct CountingLookup {
    SerialPair serials;
    int calls = 0;

    SerialLookup lookup()
    {
        return [this] {
            ++calls;
            return serials;
        };
    }
};

TEST(Form1Program, ShowsTheSerialsAsSignedDecimalTextAfterActivationAndAsWindowsPrintsThemInTheTooltips)
{
    struct Case {
        SerialPair serials;
        const wchar_t* text1;
        const wchar_t* text2;
        const wchar_t* tip1;
        const wchar_t* tip2;
    };
    // The texts are the signed 32-bit value, the tooltips the same bits as two groups of four hex
    // digits. For example, 305441741 is 0x1234ABCD, hence 1234-ABCD, and -1985229329 has the bits
    // 0x89ABCDEF. Zero is a serial and shows as 0, while a missing one gives an empty field and a
    // tooltip without a number.
    const Case cases[] = {
        {{305441741, -1985229329}, L"305441741", L"-1985229329", L"Serial number of drive C: 1234-ABCD",
            L"Serial number of drive D: 89AB-CDEF"},
        {{0, INT32_MIN}, L"0", L"-2147483648", L"Serial number of drive C: 0000-0000",
            L"Serial number of drive D: 8000-0000"},
        {{INT32_MAX, std::nullopt}, L"2147483647", L"", L"Serial number of drive C: 7FFF-FFFF",
            L"Serial number of drive D"},
        {{std::nullopt, -1}, L"", L"-1", L"Serial number of drive C", L"Serial number of drive D: FFFF-FFFF"},
        {{}, L"", L"", L"Serial number of drive C", L"Serial number of drive D"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "expecting " << ::testing::PrintToString(std::wstring(c.text1)) << " "
                                          << ::testing::PrintToString(std::wstring(c.text2)));
        CountingLookup fake{c.serials};
        std::wstring text1, text2, tip1, tip2;
        bool focusInText1 = false;
        Steps steps({
            [] { return form1Window() != nullptr && IsWindowVisible(form1Window()); },
            [&] {
                text1 = textOf(controlOf("Text1"));
                text2 = textOf(controlOf("Text2"));
                tip1 = toolTipOf("Text1");
                tip2 = toolTipOf("Text2");
                focusInText1 = GetFocus() == controlOf("Text1");
                return true;
            },
            closeForm1(),
        });
        EXPECT_EQ(runProgram(GetModuleHandleW(nullptr), fake.lookup()), 0);
        EXPECT_TRUE(steps.allDone());
        // One activation at first show means one lookup; pointing at the fields for their tooltips
        // must not cause another.
        EXPECT_EQ(fake.calls, 1);
        EXPECT_EQ(text1, c.text1);
        EXPECT_EQ(text2, c.text2);
        EXPECT_EQ(tip1, c.tip1);
        EXPECT_EQ(tip2, c.tip2);
        EXPECT_TRUE(focusInText1) << "the focus is in Text1 at first show";
        EXPECT_EQ(form1Window(), nullptr) << "the window is gone once the program returns";
    }
}

// The pointer moved there, and left resting, as the user does.
void movePointerTo(HWND control)
{
    RECT bounds{};
    GetWindowRect(control, &bounds);
    SetCursorPos((bounds.left + bounds.right) / 2, (bounds.top + bounds.bottom) / 2);
    INPUT input{};
    input.type = INPUT_MOUSE;
    // Absolute mouse input runs from 0 to 65535 across the primary screen, so pixels are scaled.
    // Multiplying before dividing keeps the fraction: pixel 960 of 1920 gives 960 * 65535 / 1920 =
    // 32767, where dividing first would give 0.
    input.mi.dx = (bounds.left + bounds.right) / 2 * 65535 / GetSystemMetrics(SM_CXSCREEN);
    input.mi.dy = (bounds.top + bounds.bottom) / 2 * 65535 / GetSystemMetrics(SM_CYSCREEN);
    input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    SendInput(1, &input, sizeof input);
}

TEST(Form1Program, PointerRestingOnAFieldShowsItsTooltip)
{
    CountingLookup fake{{305441741, -1985229329}};
    std::wstring shown;
    HWND toolTips = nullptr;
    int moves = 0;
    Steps steps({
        [] { return form1Window() != nullptr && GetForegroundWindow() == form1Window(); },
        [&] {
            // A second move: the first may only make the tooltips.
            movePointerTo(controlOf("Text2"));
            // The step counts as done on its third run, so the pointer is moved on three separate
            // ticks with the message loop running in between.
            return ++moves > 2;
        },
        [&] {
            // Visible tooltips only, unlike in toolTipOf(): this waits for the one that pops up by
            // itself after the pointer has rested.
            toolTips = windowOfThisThread(TOOLTIPS_CLASSW);
            if (!toolTips)
                return false;
            shown = textOf(toolTips);
            return true;
        },
        closeForm1(),
    });
    EXPECT_EQ(runProgram(GetModuleHandleW(nullptr), fake.lookup()), 0);
    EXPECT_TRUE(steps.allDone());
    EXPECT_NE(toolTips, nullptr) << "a visible tooltip";
    EXPECT_EQ(shown, L"Serial number of drive D: 89AB-CDEF");
}

TEST(Form1Program, CtrlAThenTypingReplacesTheWholeTextOfAField)
{
    CountingLookup fake{{-559038737, 2}};
    std::wstring beforeTyping, afterTyping;
    Steps steps({
        [] { return form1Window() != nullptr && GetForegroundWindow() == form1Window(); },
        [&] {
            beforeTyping = textOf(controlOf("Text1"));
            // End drops any selection the field had, so the replacement depends on Ctrl+A alone.
            // Were Ctrl+A ignored, the Q would be appended and the text would read -559038737Q.
            pressKey(VK_END);
            press({{VK_CONTROL, false}, {'A', false}, {'A', true}, {VK_CONTROL, true}});
            press({{VK_SHIFT, false}, {'Q', false}, {'Q', true}, {VK_SHIFT, true}});
            return true;
        },
        [&] {
            afterTyping = textOf(controlOf("Text1"));
            // The injected keys are handled some time after the previous step, so this waits for
            // the text to change.
            return afterTyping != beforeTyping;
        },
        closeForm1(),
    });
    EXPECT_EQ(runProgram(GetModuleHandleW(nullptr), fake.lookup()), 0);
    EXPECT_TRUE(steps.allDone());
    EXPECT_EQ(beforeTyping, L"-559038737");
    EXPECT_EQ(afterTyping, L"Q");
}

TEST(Form1Program, TabMovesThroughTheFieldsAndThePictureOnly)
{
    CountingLookup fake{{1, 2}};
    std::vector<std::string> focusOrder;
    // The labels are in the list so that a focus landing on one is reported by name. The check for
    // a null focus keeps it from matching a control that was not found, which is null too.
    auto focusedName = [] {
        for (const char* name : {"Text1", "Text2", "Picture1", "Label4", "Label2", "Label3", "Label1"})
            if (GetFocus() && GetFocus() == controlOf(name))
                return std::string(name);
        return std::string("other");
    };
    // Notes the focus before each Tab; three presses plus the final reading give four entries, the
    // last showing the wrap back to Text1. The keys are posted so that they pass through the
    // program's message loop, which a sent message would bypass. They go to the focused window
    // directly, so Form1 need not be in the foreground.
    auto pressTab = [&] {
        focusOrder.push_back(focusedName());
        PostMessageW(GetFocus(), WM_KEYDOWN, VK_TAB, 0x000F0001);
        PostMessageW(GetFocus(), WM_KEYUP, VK_TAB, 0xC00F0001);
        return true;
    };
    Steps steps({
        [] { return form1Window() != nullptr && GetFocus() == controlOf("Text1"); },
        pressTab,
        pressTab,
        pressTab,
        [&] {
            focusOrder.push_back(focusedName());
            return true;
        },
        closeForm1(),
    });
    EXPECT_EQ(runProgram(GetModuleHandleW(nullptr), fake.lookup()), 0);
    EXPECT_TRUE(steps.allDone());
    EXPECT_EQ(focusOrder, (std::vector<std::string>{"Text1", "Text2", "Picture1", "Text1"}));
}

// Form1 left for another window of the program and activated again: before
// runs while Form1 is first active, after once it is active again; then
// Form1 is closed.
std::vector<Step> stepsAroundAnotherWindow(std::function<void()> before, std::function<void()> after)
{
    auto other = std::make_shared<UniqueWindow>();
    return {
        [] { return form1Window() != nullptr && GetActiveWindow() == form1Window(); },
        [other, before] {
            before();
            other->reset(CreateWindowExW(0, L"STATIC", L"another window", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr,
                nullptr, GetModuleHandleW(nullptr), nullptr));
            SetActiveWindow(other->get());
            return true;
        },
        [other] { return GetActiveWindow() == other->get(); },
        [] {
            SetActiveWindow(form1Window());
            return true;
        },
        [after] {
            if (GetActiveWindow() != form1Window())
                return false;
            after();
            return true;
        },
        closeForm1(),
    };
}

TEST(Form1Program, ActivationFromAnotherWindowOfTheProgramOverwritesTypedText)
{
    CountingLookup fake{{42, 43}};
    std::wstring afterTyping, afterReturn;
    Steps steps(stepsAroundAnotherWindow(
        [&] {
            SetWindowTextW(controlOf("Text1"), L"typed by the user");
            afterTyping = textOf(controlOf("Text1"));
        },
        [&] { afterReturn = textOf(controlOf("Text1")); }));
    EXPECT_EQ(runProgram(GetModuleHandleW(nullptr), fake.lookup()), 0);
    EXPECT_TRUE(steps.allDone());
    EXPECT_EQ(afterTyping, L"typed by the user");
    EXPECT_EQ(afterReturn, L"42");
    EXPECT_GE(fake.calls, 2);
}

// Tooltips made by the first hover carry the numbers of that lookup; a
// later lookup, on return from another window of the program, changes them.
TEST(Form1Program, ALookupAfterTheTooltipsExistChangesThem)
{
    CountingLookup fake{{1, std::nullopt}};
    std::wstring tip1Before, tip2Before, tip1After, tip2After;
    Steps steps(stepsAroundAnotherWindow(
        [&] {
            tip1Before = toolTipOf("Text1");
            tip2Before = toolTipOf("Text2");
            fake.serials = {305441741, -1985229329};
        },
        [&] {
            tip1After = toolTipOf("Text1");
            tip2After = toolTipOf("Text2");
        }));
    EXPECT_EQ(runProgram(GetModuleHandleW(nullptr), fake.lookup()), 0);
    EXPECT_TRUE(steps.allDone());
    EXPECT_EQ(fake.calls, 2);
    EXPECT_EQ(tip1Before, L"Serial number of drive C: 0000-0001");
    EXPECT_EQ(tip2Before, L"Serial number of drive D");
    EXPECT_EQ(tip1After, L"Serial number of drive C: 1234-ABCD");
    EXPECT_EQ(tip2After, L"Serial number of drive D: 89AB-CDEF");
}

// Activation that comes back from another application, as Windows (naming
// that application's window) and Wine (naming none) report it, runs nothing.
TEST(Form1Program, ActivationFromAnotherApplicationLeavesTypedTextAndReadsNothing)
{
    CountingLookup fake{{42, 43}};
    const HWND foreign = GetDesktopWindow(); // explorer.exe's under Wine
    DWORD foreignProcess = 0;
    GetWindowThreadProcessId(foreign, &foreignProcess);
    // The test rests on this window belonging to another process; otherwise it would exercise the
    // case of the test before.
    ASSERT_NE(foreignProcess, GetCurrentProcessId());
    std::wstring afterReturn;
    int callsBefore = 0;
    Steps steps({
        [] { return form1Window() != nullptr && GetActiveWindow() == form1Window(); },
        [&] {
            callsBefore = fake.calls;
            SetWindowTextW(controlOf("Text1"), L"typed by the user");
            // Each round sends a deactivation and an activation that name the same other window,
            // first the foreign one, then none. They are sent, so both have been handled before
            // the text is read.
            for (const HWND previous : {foreign, HWND{}}) {
                SendMessageW(
                    form1Window(), WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, 0), reinterpret_cast<LPARAM>(previous));
                SendMessageW(form1Window(), WM_ACTIVATE, MAKEWPARAM(WA_ACTIVE, 0), reinterpret_cast<LPARAM>(previous));
            }
            afterReturn = textOf(controlOf("Text1"));
            return true;
        },
        closeForm1(),
    });
    EXPECT_EQ(runProgram(GetModuleHandleW(nullptr), fake.lookup()), 0);
    EXPECT_TRUE(steps.allDone());
    // Makes sure the first activation did read the serials, so that the equal counts below do not
    // merely compare 0 with 0.
    EXPECT_GE(callsBefore, 1);
    EXPECT_EQ(afterReturn, L"typed by the user");
    EXPECT_EQ(fake.calls, callsBefore);
}

TEST(Form1Program, EveryFailureOfTheLookupIsShownOverTheWindowAndEndsTheProgram)
{
    // A text ending in ": " is followed by the system's description.
    struct Case {
        const char* what;
        std::function<void()> fail;
        const wchar_t* text;
    };
    const Case cases[] = {
        {"drive service error", [] { throw SystemFailure(0x800A0044, "0x800A0044 (68)", "Device unavailable"); },
            L"Error 0x800A0044 (68): Device unavailable"},
        {"out of memory", [] { throw std::bad_alloc(); }, L"Error 0x8007000E: "},
        {"other standard exception", [] { throw std::length_error("Serial number too long"); },
            L"Error 0x80004005: Serial number too long"},
        {"anything else", [] { throw 42; }, L"Error 0x8000FFFF: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        int calls = 0;
        auto failing = [&]() -> SerialPair {
            ++calls;
            c.fail();
            return {};
        };
        std::wstring boxText, boxTitle, text1, text2;
        HWND boxOwner = nullptr;
        HWND form = nullptr;
        Steps steps({
            [&] {
                const HWND box = messageBoxOfThisThread();
                if (!box)
                    return false;
                form = form1Window();
                boxOwner = GetWindow(box, GW_OWNER);
                boxText = textOf(GetDlgItem(box, 0xFFFF));
                boxTitle = textOf(box);
                text1 = textOf(controlOf("Text1"));
                text2 = textOf(controlOf("Text2"));
                return PostMessageW(box, WM_COMMAND, IDOK, 0) != FALSE;
            },
        });
        EXPECT_EQ(runProgram(GetModuleHandleW(nullptr), failing), form1::failureExitStatus);
        EXPECT_TRUE(steps.allDone());
        EXPECT_EQ(calls, 1) << "no retry, not even when the box gives the activation back";
        EXPECT_NE(form, nullptr);
        EXPECT_EQ(boxOwner, form) << "the box stands over Form1";
        EXPECT_EQ(boxTitle, L"Velquarin 2000");
        const std::wstring expected = c.text;
        if (expected.back() == L' ') {
            EXPECT_EQ(boxText.substr(0, expected.size()), expected);
            EXPECT_GT(boxText.size(), expected.size()) << "a description follows the number";
        } else {
            EXPECT_EQ(boxText, expected);
        }
        EXPECT_EQ(text1, L"Text1");
        EXPECT_EQ(text2, L"Text1");
        EXPECT_EQ(form1Window(), nullptr);
    }
}

// Answers WM_QUERYUISTATE for a window as the system does once the user has
// had keyboard cues hidden (Wine keeps no such state: it always answers 0).
LRESULT CALLBACK hidingFocusCues(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR)
{
    if (message == WM_QUERYUISTATE)
        return UISF_HIDEFOCUS;
    return DefSubclassProc(window, message, wParam, lParam);
}

// Whether a focus rectangle is drawn round Picture1, as the picture shows
// itself, with the focus brought there by the keyboard or by the program
// and the window's keyboard cues shown or hidden.
TEST(Form1Program, PictureShowsAFocusRectangleOnlyWhileFocusedAndKeyboardCuesAreShown)
{
    struct Case {
        const char* what;
        bool byKeyboard;
        bool cuesHidden;
        bool rectangle;
    };
    const Case cases[] = {
        {"tabbed to", true, false, true},
        {"focus set by the program", false, false, true},
        {"tabbed to, cues hidden", true, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CountingLookup fake{{1, 2}};
        std::vector<COLORREF> unfocused, focused, hidden, left;
        auto picture = [] { return controlOf("Picture1"); };
        Steps steps({
            [] { return form1Window() != nullptr && GetForegroundWindow() == form1Window(); },
            [&] {
                // The reference reading, taken while the focus is still elsewhere. Each later
                // reading is made in a step after the change it looks for, so the message loop can
                // repaint the picture in between.
                unfocused = edgeOf(picture());
                // Installed before the focus moves, so the picture already finds the cues hidden
                // when it gets the focus.
                if (c.cuesHidden)
                    SetWindowSubclass(picture(), hidingFocusCues, 1, 0);
                if (c.byKeyboard) {
                    // Two Tabs, because the focus starts in Text1 and passes through Text2 before
                    // it reaches the picture.
                    pressKey(VK_TAB);
                    pressKey(VK_TAB);
                } else {
                    SetFocus(picture());
                }
                return true;
            },
            [&] { return GetFocus() == picture(); },
            [&] {
                focused = edgeOf(picture());
                // The user hides the cues while the picture has the focus.
                SetWindowSubclass(picture(), hidingFocusCues, 1, 0);
                // Tells the picture that the cues are now hidden. Where the cues were hidden from
                // the start, the subclass set just above has the same procedure and id as the
                // first, which replaces it rather than adding a second, so one removal is enough.
                SendMessageW(picture(), WM_UPDATEUISTATE, MAKEWPARAM(UIS_SET, UISF_HIDEFOCUS), 0);
                return true;
            },
            [&] {
                hidden = edgeOf(picture());
                RemoveWindowSubclass(picture(), hidingFocusCues, 1);
                SetFocus(controlOf("Text2"));
                return true;
            },
            [&] {
                left = edgeOf(picture());
                return true;
            },
            closeForm1(),
        });
        EXPECT_EQ(runProgram(GetModuleHandleW(nullptr), fake.lookup()), 0);
        EXPECT_TRUE(steps.allDone());
        // Without samples differences() returns 0, and the checks for an unchanged edge would pass
        // with no pixel compared.
        ASSERT_FALSE(unfocused.empty());
        // A dotted line changes roughly every other pixel, so more than a quarter is asked for,
        // leaving some margin. A client area of 100 by 50 gives 300 samples, of which more than 75
        // must differ.
        if (c.rectangle)
            EXPECT_GT(differences(unfocused, focused), static_cast<int>(unfocused.size() / 4))
                << "a dotted rectangle along the edges";
        else
            EXPECT_EQ(differences(unfocused, focused), 0);
        EXPECT_EQ(differences(unfocused, hidden), 0) << "gone with the cues";
        EXPECT_EQ(differences(unfocused, left), 0) << "gone with the focus";
    }
}

} // namespace
} // namespace velquarin::win32
