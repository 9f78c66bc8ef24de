#include "window/win32/Form1.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

// Form1's frame, controls, fonts and colours at the screen density the prefix
// was given (wine-run.sh dpi:N), with the pixel figures written out for each.
namespace velquarin::win32 {
namespace {

struct ExpectedControl {
    const char* name;
    const wchar_t* className;
    RECT pixels; // left, top, right, bottom in client coordinates
    const wchar_t* text;
    const wchar_t* fontFace;
    LONG fontHeight; // negative: character height in pixels
    bool bold;
};

struct Density {
    int dpi;
    SIZE client;
    std::vector<ExpectedControl> controls;
};

RECT box(LONG left, LONG top, LONG width, LONG height)
{
    return {left, top, left + width, top + height};
}

const Density at96{
    96,
    {410, 172},
    {
        {"Text1", L"Edit", box(16, 8, 209, 32), L"Text1", L"MS Sans Serif", -18, false},
        {"Text2", L"Edit", box(16, 48, 209, 32), L"Text1", L"MS Sans Serif", -18, false},
        {"Picture1", L"Static", box(240, 8, 158, 157), L"", nullptr, 0, false},
        {"Label4", L"Static", box(16, 88, 201, 17), L"powered by", L"Verdana", -12, false},
        {"Label2", L"Static", box(16, 104, 193, 17), L"Velquarin", L"Verdana", -16, true},
        {"Label3", L"Static", box(16, 121, 193, 17), L"Serial numbers at a glance", L"Verdana", -11, false},
        {"Label1", L"Static", box(16, 144, 193, 17), L"www.tolbrena.com", L"Verdana", -16, true},
    },
};

// 1.5 times the figures at 96 dpi, halves rounded up.
const Density at144{
    144,
    {615, 258},
    {
        {"Text1", L"Edit", box(24, 12, 314, 48), L"Text1", L"MS Sans Serif", -27, false},
        {"Text2", L"Edit", box(24, 72, 314, 48), L"Text1", L"MS Sans Serif", -27, false},
        {"Picture1", L"Static", box(360, 12, 237, 236), L"", nullptr, 0, false},
        {"Label4", L"Static", box(24, 132, 302, 26), L"powered by", L"Verdana", -18, false},
        {"Label2", L"Static", box(24, 156, 290, 26), L"Velquarin", L"Verdana", -24, true},
        {"Label3", L"Static", box(24, 182, 290, 26), L"Serial numbers at a glance", L"Verdana", -17, false},
        {"Label1", L"Static", box(24, 216, 290, 26), L"www.tolbrena.com", L"Verdana", -24, true},
    },
};

std::wstring windowText(HWND window)
{
    wchar_t text[256] = {};
    GetWindowTextW(window, text, 256);
    return text;
}

std::wstring classOf(HWND window)
{
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    return name;
}

RECT clientRectOf(HWND control, HWND parent)
{
    RECT rect{};
    GetWindowRect(control, &rect);
    MapWindowPoints(HWND_DESKTOP, parent, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

std::string text(const RECT& r)
{
    char buffer[64] = {};
    std::snprintf(buffer, sizeof buffer, "(%ld,%ld)-(%ld,%ld)", r.left, r.top, r.right, r.bottom);
    return buffer;
}

class Form1Layout : public ::testing::TestWithParam<const Density*> {
protected:
    void SetUp() override
    {
        const HDC screen = GetDC(nullptr);
        const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
        ReleaseDC(nullptr, screen);
        ASSERT_EQ(dpi, GetParam()->dpi) << "the prefix's density";
        // Not shown: shown, it would activate and replace the fields' texts.
        form_ = std::make_unique<Form1>(GetModuleHandleW(nullptr), [] { return SerialPair{}; });
    }

    std::unique_ptr<Form1> form_;
};

TEST_P(Form1Layout, WindowHasAFixedDialogFrameWithCloseBoxOnlyAndStaysOutOfTheTaskbar)
{
    const HWND window = form_->window();
    const auto style = static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE));
    const auto exStyle = static_cast<DWORD>(GetWindowLongPtrW(window, GWL_EXSTYLE));
    EXPECT_EQ(style & WS_CAPTION, static_cast<DWORD>(WS_CAPTION));
    EXPECT_TRUE(style & WS_SYSMENU);
    EXPECT_FALSE(style & WS_THICKFRAME) << "no sizing";
    EXPECT_FALSE(style & WS_MINIMIZEBOX);
    EXPECT_FALSE(style & WS_MAXIMIZEBOX);
    EXPECT_TRUE(exStyle & WS_EX_DLGMODALFRAME);
    EXPECT_FALSE(exStyle & WS_EX_APPWINDOW);
    EXPECT_FALSE(exStyle & WS_EX_TOOLWINDOW) << "a tool window loses its frame under X window managers";
    const HWND owner = GetWindow(window, GW_OWNER);
    ASSERT_NE(owner, nullptr) << "an owned window has no taskbar button";
    EXPECT_FALSE(IsWindowVisible(owner));

    wchar_t caption[64] = {};
    GetWindowTextW(window, caption, 64);
    EXPECT_STREQ(caption, L"Velquarin 2000 - Tolbrena");
}

TEST_P(Form1Layout, ClientAreaHasItsSizeInTwipsAndTheWindowIsCentredOnTheWorkArea)
{
    const HWND window = form_->window();
    form_->show();
    RECT client{};
    GetClientRect(window, &client);
    EXPECT_EQ(client.right, GetParam()->client.cx);
    EXPECT_EQ(client.bottom, GetParam()->client.cy);

    RECT frame{};
    GetWindowRect(window, &frame);
    RECT workArea{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &workArea, 0);
    EXPECT_NEAR(frame.left - workArea.left, workArea.right - frame.right, 1);
    EXPECT_NEAR(frame.top - workArea.top, workArea.bottom - frame.bottom, 1);
}

TEST_P(Form1Layout, ControlsStandInTabOrderWithTheirSizeTextAndFont)
{
    const HWND window = form_->window();
    HWND child = GetWindow(window, GW_CHILD);
    for (const auto& expected : GetParam()->controls) {
        SCOPED_TRACE(expected.name);
        const HWND control = form_->control(expected.name);
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(child, control) << "children in creation order, which is the tab order";
        child = GetWindow(child, GW_HWNDNEXT);
        EXPECT_EQ(GetDlgCtrlID(control), Form1::controlId(expected.name));
        EXPECT_EQ(classOf(control), expected.className);
        EXPECT_EQ(text(clientRectOf(control, window)), text(expected.pixels));
        EXPECT_EQ(windowText(control), expected.text);
        if (!expected.fontFace)
            continue;
        const auto font = reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0));
        ASSERT_NE(font, nullptr);
        LOGFONTW logFont{};
        ASSERT_TRUE(GetObjectW(font, sizeof logFont, &logFont));
        EXPECT_STREQ(logFont.lfFaceName, expected.fontFace);
        EXPECT_EQ(logFont.lfHeight, expected.fontHeight);
        EXPECT_EQ(logFont.lfWeight, expected.bold ? FW_BOLD : FW_NORMAL);
        EXPECT_EQ(logFont.lfCharSet, ANSI_CHARSET);
        EXPECT_FALSE(logFont.lfItalic || logFont.lfUnderline || logFont.lfStrikeOut);
    }
    EXPECT_EQ(child, nullptr) << "no other children";
}

TEST_P(Form1Layout, FieldsAreEditableSingleLineWithoutLimitOrScrollBars)
{
    for (const char* name : {"Text1", "Text2"}) {
        SCOPED_TRACE(name);
        const HWND field = form_->control(name);
        const auto style = static_cast<DWORD>(GetWindowLongPtrW(field, GWL_STYLE));
        EXPECT_TRUE(style & WS_TABSTOP);
        EXPECT_TRUE(style & ES_AUTOHSCROLL) << "text longer than the field scrolls";
        EXPECT_FALSE(style & (ES_MULTILINE | ES_READONLY | WS_HSCROLL | WS_VSCROLL));
        EXPECT_GE(SendMessageW(field, EM_GETLIMITTEXT, 0, 0), 0x7FFFFFFE);
    }
}

TEST_P(Form1Layout, LabelsAreCentredRedOnGreyAndNeverTakeTheFocus)
{
    const HWND window = form_->window();
    for (const char* name : {"Label4", "Label2", "Label3", "Label1"}) {
        SCOPED_TRACE(name);
        const HWND label = form_->control(name);
        const auto style = static_cast<DWORD>(GetWindowLongPtrW(label, GWL_STYLE));
        EXPECT_EQ(style & SS_TYPEMASK, static_cast<DWORD>(SS_CENTER));
        EXPECT_FALSE(style & WS_TABSTOP);

        const HDC dc = CreateCompatibleDC(nullptr);
        const auto brush = reinterpret_cast<HBRUSH>(
            SendMessageW(window, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(label)));
        EXPECT_EQ(GetTextColor(dc), RGB(255, 0, 0));
        EXPECT_EQ(GetBkColor(dc), RGB(64, 64, 64));
        EXPECT_EQ(GetBkMode(dc), OPAQUE);
        DeleteDC(dc);
        LOGBRUSH logBrush{};
        ASSERT_TRUE(GetObjectW(brush, sizeof logBrush, &logBrush));
        EXPECT_EQ(logBrush.lbColor, RGB(64, 64, 64));
    }
}

TEST_P(Form1Layout, PictureIsABorderlessOwnerDrawnBoxInTheTabOrder)
{
    const HWND picture = form_->control("Picture1");
    const auto style = static_cast<DWORD>(GetWindowLongPtrW(picture, GWL_STYLE));
    const auto exStyle = static_cast<DWORD>(GetWindowLongPtrW(picture, GWL_EXSTYLE));
    EXPECT_EQ(style & SS_TYPEMASK, static_cast<DWORD>(SS_OWNERDRAW));
    EXPECT_TRUE(style & WS_TABSTOP);
    EXPECT_FALSE(style & WS_BORDER);
    EXPECT_FALSE(exStyle & (WS_EX_CLIENTEDGE | WS_EX_STATICEDGE | WS_EX_WINDOWEDGE));
}

TEST_P(Form1Layout, PhotographFillsThePictureBox)
{
    // Drawn into a bitmap the size of the box, pre-filled with a colour the
    // photograph has nowhere near its corners.
    const HWND picture = form_->control("Picture1");
    RECT bounds{};
    GetClientRect(picture, &bounds);
    const HDC screen = GetDC(nullptr);
    const HDC dc = CreateCompatibleDC(screen);
    const HBITMAP bitmap = CreateCompatibleBitmap(screen, bounds.right, bounds.bottom);
    ReleaseDC(nullptr, screen);
    const HGDIOBJ previous = SelectObject(dc, bitmap);
    const HBRUSH magenta = CreateSolidBrush(RGB(255, 0, 255));
    FillRect(dc, &bounds, magenta);
    DRAWITEMSTRUCT item{};
    item.CtlType = ODT_STATIC;
    item.CtlID = static_cast<UINT>(Form1::controlId("Picture1"));
    item.itemAction = ODA_DRAWENTIRE;
    item.hwndItem = picture;
    item.hDC = dc;
    item.rcItem = bounds;
    EXPECT_TRUE(SendMessageW(form_->window(), WM_DRAWITEM, item.CtlID, reinterpret_cast<LPARAM>(&item)));
    for (const POINT corner : {POINT{0, 0}, POINT{bounds.right - 1, 0}, POINT{0, bounds.bottom - 1},
             POINT{bounds.right - 1, bounds.bottom - 1}})
        EXPECT_NE(GetPixel(dc, corner.x, corner.y), RGB(255, 0, 255)) << corner.x << "," << corner.y;
    SelectObject(dc, previous);
    DeleteObject(magenta);
    DeleteObject(bitmap);
    DeleteDC(dc);
}

INSTANTIATE_TEST_SUITE_P(Form1Layout, Form1Layout, ::testing::Values(&at96, &at144),
    [](const auto& info) { return "At" + std::to_string(info.param->dpi) + "Dpi"; });

} // namespace
} // namespace velquarin::win32
