#include "drives/DriveServiceError.h"
#include "window/win32/Form1.h"
#include "window/win32/UniqueHandles.h"
#include "window/win32/VelquarinProgram.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

// The program's body run in-process with a fake lookup. What the user would
// do happens in steps run from a thread timer inside the program's own
// message loop (and inside the message box's, when one is up).
namespace velquarin::win32 {
namespace {

// One step: returns true when done, false to be tried again on the next tick.
using Step = std::function<bool()>;

class Steps {
public:
    explicit Steps(std::vector<Step> steps)
        : steps_(std::move(steps))
    {
        current = this;
        timer_ = SetTimer(nullptr, 0, 20, &Steps::tick);
    }
    ~Steps()
    {
        KillTimer(nullptr, timer_);
        current = nullptr;
    }

    bool allDone() const { return next_ == steps_.size(); }

private:
    static void CALLBACK tick(HWND, UINT, UINT_PTR, DWORD)
    {
        Steps* self = current;
        if (!self || self->allDone() || self->busy_)
            return;
        self->busy_ = true; // a step may open a modal loop of its own
        if (self->steps_[self->next_]()) {
            ++self->next_;
            self->tries_ = 0;
        } else if (++self->tries_ > 250) {
            ADD_FAILURE() << "step " << self->next_ << " never came true";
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

HWND form1Window()
{
    return FindWindowW(L"VelquarinForm1", nullptr);
}

HWND controlOf(const char* name)
{
    return GetDlgItem(form1Window(), Form1::controlId(name));
}

std::wstring textOf(HWND window)
{
    wchar_t text[256] = {};
    GetWindowTextW(window, text, 256);
    return text;
}

BOOL CALLBACK findMessageBox(HWND window, LPARAM result)
{
    wchar_t name[16] = {};
    GetClassNameW(window, name, 16);
    if (std::wstring(name) != L"#32770" || !IsWindowVisible(window))
        return TRUE;
    *reinterpret_cast<HWND*>(result) = window;
    return FALSE;
}

HWND messageBoxOfThisThread()
{
    HWND found = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), findMessageBox, reinterpret_cast<LPARAM>(&found));
    return found;
}

Step closeForm1()
{
    return [] { return PostMessageW(form1Window(), WM_CLOSE, 0, 0) != FALSE; };
}

struct CountingLookup {
    SerialPair serials;
    int calls = 0;

    Form1::Lookup lookup()
    {
        return [this] {
            ++calls;
            return serials;
        };
    }
};

TEST(Form1Program, ShowsTheSerialsAsSignedDecimalTextAfterActivation)
{
    struct Case {
        SerialPair serials;
        const wchar_t* text1;
        const wchar_t* text2;
    };
    const Case cases[] = {
        {{305441741, -1985229329}, L"305441741", L"-1985229329"},
        {{0, INT32_MIN}, L"0", L"-2147483648"},
        {{INT32_MAX, std::nullopt}, L"2147483647", L""},
        {{std::nullopt, -1}, L"", L"-1"},
        {{}, L"", L""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "expecting " << ::testing::PrintToString(std::wstring(c.text1)) << " "
                                          << ::testing::PrintToString(std::wstring(c.text2)));
        CountingLookup fake{c.serials};
        std::wstring text1, text2;
        bool focusInText1 = false;
        Steps steps({
            [] { return form1Window() != nullptr && IsWindowVisible(form1Window()); },
            [&] {
                text1 = textOf(controlOf("Text1"));
                text2 = textOf(controlOf("Text2"));
                focusInText1 = GetFocus() == controlOf("Text1");
                return true;
            },
            closeForm1(),
        });
        EXPECT_EQ(runVelquarin(GetModuleHandleW(nullptr), fake.lookup()), 0);
        EXPECT_TRUE(steps.allDone());
        EXPECT_EQ(fake.calls, 1);
        EXPECT_EQ(text1, c.text1);
        EXPECT_EQ(text2, c.text2);
        EXPECT_TRUE(focusInText1) << "the focus is in Text1 at first show";
        EXPECT_EQ(form1Window(), nullptr) << "the window is gone once the program returns";
    }
}

TEST(Form1Program, TabMovesThroughTheFieldsAndThePictureOnly)
{
    CountingLookup fake{{1, 2}};
    std::vector<std::string> focusOrder;
    auto focusedName = [] {
        for (const char* name : {"Text1", "Text2", "Picture1", "Label4", "Label2", "Label3", "Label1"})
            if (GetFocus() && GetFocus() == controlOf(name))
                return std::string(name);
        return std::string("other");
    };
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
    EXPECT_EQ(runVelquarin(GetModuleHandleW(nullptr), fake.lookup()), 0);
    EXPECT_TRUE(steps.allDone());
    EXPECT_EQ(focusOrder, (std::vector<std::string>{"Text1", "Text2", "Picture1", "Text1"}));
}

TEST(Form1Program, ActivationFromAnotherWindowOfTheProgramOverwritesTypedText)
{
    CountingLookup fake{{42, 43}};
    UniqueWindow other;
    std::wstring afterTyping, afterReturn;
    Steps steps({
        [] { return form1Window() != nullptr && GetActiveWindow() == form1Window(); },
        [&] {
            SetWindowTextW(controlOf("Text1"), L"typed by the user");
            afterTyping = textOf(controlOf("Text1"));
            other.reset(CreateWindowExW(0, L"STATIC", L"another window", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr,
                nullptr, GetModuleHandleW(nullptr), nullptr));
            SetActiveWindow(other.get());
            return true;
        },
        [&] { return GetActiveWindow() == other.get(); },
        [&] {
            SetActiveWindow(form1Window());
            return true;
        },
        [&] {
            if (GetActiveWindow() != form1Window())
                return false;
            afterReturn = textOf(controlOf("Text1"));
            return true;
        },
        closeForm1(),
    });
    EXPECT_EQ(runVelquarin(GetModuleHandleW(nullptr), fake.lookup()), 0);
    EXPECT_TRUE(steps.allDone());
    EXPECT_EQ(afterTyping, L"typed by the user");
    EXPECT_EQ(afterReturn, L"42");
    EXPECT_GE(fake.calls, 2);
}

TEST(Form1Program, AFailureIsShownOverTheWindowAndEndsTheProgram)
{
    int calls = 0;
    auto failing = [&]() -> SerialPair {
        ++calls;
        throw DriveServiceError(0x800A0044, "0x800A0044 (68)", "Device unavailable");
    };
    std::wstring boxText, text1, text2;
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
            text1 = textOf(controlOf("Text1"));
            text2 = textOf(controlOf("Text2"));
            return PostMessageW(box, WM_COMMAND, IDOK, 0) != FALSE;
        },
    });
    EXPECT_NE(runVelquarin(GetModuleHandleW(nullptr), failing), 0);
    EXPECT_TRUE(steps.allDone());
    EXPECT_EQ(calls, 1) << "no retry, not even when the box gives the activation back";
    EXPECT_NE(form, nullptr);
    EXPECT_EQ(boxOwner, form) << "the box stands over Form1";
    EXPECT_NE(boxText.find(L"0x800A0044 (68)"), std::wstring::npos) << ::testing::PrintToString(boxText);
    EXPECT_NE(boxText.find(L"Device unavailable"), std::wstring::npos) << ::testing::PrintToString(boxText);
    EXPECT_EQ(text1, L"Text1");
    EXPECT_EQ(text2, L"Text1");
    EXPECT_EQ(form1Window(), nullptr);
}

} // namespace
} // namespace velquarin::win32
