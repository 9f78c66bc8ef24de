#include "WindowQueries.h"
#include "platform/win32/ComPtr.h"
#include "platform/win32/UniqueHandles.h"
#include "window/win32/Form1.h"

#include <commctrl.h>
#include <oleacc.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <ostream>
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

// Lengths follow from twips, of which 15 make a pixel at 96 dpi: Picture1's width of 158 pixels is
// 2370 twips, which gives 119 pixels at 72 dpi and 237 at 144.
struct Density {
    int dpi;
    SIZE client;
    // In the order Form1 creates them, which the tab order test walks through.
    std::vector<ExpectedControl> controls;
};

RECT box(LONG left, LONG top, LONG width, LONG height)
{
    // The tables give sizes, but a RECT holds edges: box(16, 8, 209, 32) is (16,8)-(225,40), right
    // and bottom exclusive.
    return {left, top, left + width, top + height};
}

// Both fields hold "Text1" here, since no activation has replaced their texts yet. Picture1 has no
// text and therefore no font to check.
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

// Three quarters of the figures at 96 dpi, halves rounded down as the
// twips are (twips * 72 + 720) / 1440; fonts as MulDiv rounds them.
const Density at72{
    72,
    {308, 129},
    {
        {"Text1", L"Edit", box(12, 6, 157, 24), L"Text1", L"MS Sans Serif", -14, false},
        {"Text2", L"Edit", box(12, 36, 157, 24), L"Text1", L"MS Sans Serif", -14, false},
        {"Picture1", L"Static", box(180, 6, 119, 118), L"", nullptr, 0, false},
        {"Label4", L"Static", box(12, 66, 151, 13), L"powered by", L"Verdana", -9, false},
        {"Label2", L"Static", box(12, 78, 145, 13), L"Velquarin", L"Verdana", -12, true},
        {"Label3", L"Static", box(12, 91, 145, 13), L"Serial numbers at a glance", L"Verdana", -8, false},
        {"Label1", L"Static", box(12, 108, 145, 13), L"www.tolbrena.com", L"Verdana", -12, true},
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

RECT clientRectOf(HWND control, HWND parent)
{
    RECT rect{};
    GetWindowRect(control, &rect);
    // A RECT is laid out as two points, so a count of 2 converts both corners from screen to
    // client coordinates in one call.
    MapWindowPoints(HWND_DESKTOP, parent, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

std::string text(const RECT& r)
{
    // Rectangles are compared as text so that a failure shows readable coordinates. Four numbers
    // of at most 11 characters and 7 signs make 51, which fits the buffer.
    char buffer[64] = {};
    std::snprintf(buffer, sizeof buffer, "(%ld,%ld)-(%ld,%ld)", r.left, r.top, r.right, r.bottom);
    return buffer;
}

// The density of the prefix's screen, and the one Form1 is laid out at: another
// when Form1 is told, as Windows tells a per-monitor DPI-aware window, that it
// moved to a monitor of that density.
struct Screens {
    // Both point at the tables above; the same address in both means that the window does not
    // move.
    const Density* prefix;
    const Density* shown;
};

// Found by GoogleTest through the namespace of Screens, and used when it prints a case's
// parameter.
void PrintTo(const Screens& screens, std::ostream* out)
{
    *out << screens.prefix->dpi << " dpi, shown at " << screens.shown->dpi << " dpi";
}

class Form1Layout : public ::testing::TestWithParam<Screens> {
protected:
    void SetUp() override
    {
        const int dpi = GetDeviceCaps(UniqueScreenDc(GetDC(nullptr)).get(), LOGPIXELSY);
        ASSERT_EQ(dpi, GetParam().prefix->dpi) << "the prefix's density";
        // Not shown: shown, it would activate and replace the fields' texts.
        form_ = std::make_unique<Form1>(GetModuleHandleW(nullptr), [] { return SerialPair{}; });
        if (!moved())
            return;
        // Windows suggests the window's rectangle scaled to the new density,
        // where the user dragged it.
        RECT frame{};
        GetWindowRect(form_->window(), &frame);
        const int from = GetParam().prefix->dpi;
        const int to = expected().dpi;
        suggested_.left = frame.left + 40;
        suggested_.top = frame.top + 30;
        suggested_.right = suggested_.left + MulDiv(frame.right - frame.left, to, from);
        suggested_.bottom = suggested_.top + MulDiv(frame.bottom - frame.top, to, from);
        constexpr UINT dpiChanged = 0x02E0; // WM_DPICHANGED, past the XP headers
        SendMessageW(form_->window(), dpiChanged, MAKEWPARAM(to, to), reinterpret_cast<LPARAM>(&suggested_));
    }

    const Density& expected() const { return *GetParam().shown; }
    // Compares addresses and not figures, so a case without a move must name the same table twice.
    bool moved() const { return GetParam().shown != GetParam().prefix; }

    std::unique_ptr<Form1> form_;
    RECT suggested_{};
};

TEST_P(Form1Layout, WindowHasAFixedDialogFrameWithCloseBoxOnlyAndStaysOutOfTheTaskbar)
{
    const HWND window = form_->window();
    const auto style = static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE));
    const auto exStyle = static_cast<DWORD>(GetWindowLongPtrW(window, GWL_EXSTYLE));
    // WS_CAPTION consists of two bits, one of which is WS_BORDER. Testing for a nonzero result
    // would accept a window with a border and no title bar.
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
    // A visible owner could have a taskbar button of its own.
    EXPECT_FALSE(IsWindowVisible(owner));

    wchar_t caption[64] = {};
    GetWindowTextW(window, caption, 64);
    EXPECT_STREQ(caption, L"Velquarin 2000 - Tolbrena");
}

// Centred at start; after a move, where Windows suggested.
TEST_P(Form1Layout, ClientAreaHasItsSizeInTwipsAndTheWindowIsCentredOnTheWorkArea)
{
    const HWND window = form_->window();
    // The position is read after show(), so a window that has moved must also keep its suggested
    // corner while being shown.
    form_->show();
    RECT client{};
    GetClientRect(window, &client);
    EXPECT_EQ(client.right, expected().client.cx);
    EXPECT_EQ(client.bottom, expected().client.cy);

    RECT frame{};
    GetWindowRect(window, &frame);
    if (moved()) {
        EXPECT_EQ(frame.left, suggested_.left);
        EXPECT_EQ(frame.top, suggested_.top);
        return;
    }
    RECT workArea{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &workArea, 0);
    // The space left over may be odd: 601 pixels split into 300 and 301, hence the tolerance of
    // one.
    EXPECT_NEAR(frame.left - workArea.left, workArea.right - frame.right, 1);
    EXPECT_NEAR(frame.top - workArea.top, workArea.bottom - frame.bottom, 1);
}

// The manifest makes the process per-monitor DPI-aware, so that Windows 10
// and 11 tell Form1 when it moves to a monitor of another density instead of
// stretching its pixels there. (Wine 8 treats every process so; Wine 10
// follows the manifest, as Windows does.)
TEST_P(Form1Layout, WindowIsPerMonitorDpiAware)
{
    using AwarenessContextOfWindow = DPI_AWARENESS_CONTEXT(WINAPI*)(HWND);
    using AwarenessOfContext = DPI_AWARENESS(WINAPI*)(DPI_AWARENESS_CONTEXT);
    // The functions are looked up at run time, so the test program still starts on a system
    // without them and fails here with a message.
    const HMODULE user32 = GetModuleHandleW(L"user32.dll");
    const auto contextOf = reinterpret_cast<AwarenessContextOfWindow>(
        reinterpret_cast<void*>(GetProcAddress(user32, "GetWindowDpiAwarenessContext")));
    const auto awarenessOf = reinterpret_cast<AwarenessOfContext>(
        reinterpret_cast<void*>(GetProcAddress(user32, "GetAwarenessFromDpiAwarenessContext")));
    ASSERT_TRUE(contextOf && awarenessOf) << "Windows 10 1607's functions";
    EXPECT_EQ(awarenessOf(contextOf(form_->window())), DPI_AWARENESS_PER_MONITOR_AWARE);
}

TEST_P(Form1Layout, ControlsStandInTabOrderWithTheirSizeTextAndFont)
{
    const HWND window = form_->window();
    HWND child = GetWindow(window, GW_CHILD);
    // The range is evaluated before the loop variable exists, so expected() still calls the
    // fixture's function although the variable hides that name in the body.
    for (const auto& expected : expected().controls) {
        SCOPED_TRACE(expected.name);
        const HWND control = form_->control(expected.name);
        ASSERT_NE(control, nullptr);
        // The child from the window's own chain and the control found by name must be the same
        // window. The chain advances by itself, so one control out of place does not stop the
        // comparison of the others.
        EXPECT_EQ(child, control) << "children in creation order, which is the tab order";
        child = GetWindow(child, GW_HWNDNEXT);
        EXPECT_EQ(GetDlgCtrlID(control), Form1::controlId(expected.name));
        EXPECT_EQ(classOf(control), expected.className);
        EXPECT_EQ(text(clientRectOf(control, window)), text(expected.pixels));
        EXPECT_EQ(textOf(control), expected.text);
        // A null face marks a control whose font does not matter, here Picture1.
        if (!expected.fontFace)
            continue;
        const auto font = reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0));
        ASSERT_NE(font, nullptr);
        LOGFONTW logFont{};
        // GetObjectW returns the font as it was asked for, not the one the system may have
        // substituted, so the test does not depend on the installed fonts.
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
        // An edit control starts with a much lower limit, so this value shows that Form1 has
        // raised it.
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
        // The static types are numbers within a mask and not single flags: SS_CENTER is 1 and
        // SS_ICON is 3, so testing the bit alone would confuse them.
        EXPECT_EQ(style & SS_TYPEMASK, static_cast<DWORD>(SS_CENTER));
        EXPECT_FALSE(style & WS_TABSTOP);

        // Form1 sets its colours on the device context that comes with the message. A memory
        // context receives them without any painting on the screen.
        const HDC dc = CreateCompatibleDC(nullptr);
        const auto brush = reinterpret_cast<HBRUSH>(
            SendMessageW(window, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(label)));
        EXPECT_EQ(GetTextColor(dc), RGB(255, 0, 0));
        EXPECT_EQ(GetBkColor(dc), RGB(64, 64, 64));
        EXPECT_EQ(GetBkMode(dc), OPAQUE);
        DeleteDC(dc);
        LOGBRUSH logBrush{};
        ASSERT_TRUE(GetObjectW(brush, sizeof logBrush, &logBrush));
        // The returned brush fills the label where no text stands, so it must have the same grey
        // as the text background.
        EXPECT_EQ(logBrush.lbColor, RGB(64, 64, 64));
    }
}

TEST_P(Form1Layout, PictureIsABorderlessOwnerDrawnBoxInTheTabOrder)
{
    const HWND picture = form_->control("Picture1");
    const auto style = static_cast<DWORD>(GetWindowLongPtrW(picture, GWL_STYLE));
    const auto exStyle = static_cast<DWORD>(GetWindowLongPtrW(picture, GWL_EXSTYLE));
    // The owner-drawn type makes the system send WM_DRAWITEM to the parent, which is how Form1
    // gets to draw the photograph.
    EXPECT_EQ(style & SS_TYPEMASK, static_cast<DWORD>(SS_OWNERDRAW));
    EXPECT_TRUE(style & WS_TABSTOP);
    EXPECT_FALSE(style & WS_BORDER);
    EXPECT_FALSE(exStyle & (WS_EX_CLIENTEDGE | WS_EX_STATICEDGE | WS_EX_WINDOWEDGE));
}

TEST_P(Form1Layout, FieldsAreTheCommonControlsEditOfTheSystemsCurrentLook)
{
    // Only Common Controls 6 edit fields know cue banners.
    for (const char* name : {"Text1", "Text2"})
        EXPECT_TRUE(SendMessageW(form_->control(name), EM_SETCUEBANNER, FALSE, reinterpret_cast<LPARAM>(L""))) << name;
}

// Width and colour depth of an icon; 0 when there is none.
SIZE iconSize(HICON icon, WORD* bitsPerPixel)
{
    // GetIconInfo makes copies of the icon's bitmaps that the caller must delete, whereas the icon
    // itself stays with its owner. Without an icon, bitsPerPixel keeps the value the caller gave
    // it.
    ICONINFO info{};
    if (!icon || !GetIconInfo(icon, &info))
        return {0, 0};
    BITMAP colour{};
    GetObjectW(info.hbmColor, sizeof colour, &colour);
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    *bitsPerPixel = colour.bmBitsPixel;
    return {colour.bmWidth, colour.bmHeight};
}

// The title bar's icon is the small one set on the window (a dialog frame
// shows no other); Alt+Tab shows the class's large one.
TEST_P(Form1Layout, WindowShowsTheProgramsIconInTheSizesTheSystemAsksFor)
{
    struct Case {
        const char* what;
        HICON icon;
        int widthMetric;
    };
    const HWND window = form_->window();
    const Case cases[] = {
        {"title bar", reinterpret_cast<HICON>(SendMessageW(window, WM_GETICON, ICON_SMALL, 0)), SM_CXSMICON},
        {"class, small", reinterpret_cast<HICON>(GetClassLongPtrW(window, GCLP_HICONSM)), SM_CXSMICON},
        {"class, large", reinterpret_cast<HICON>(GetClassLongPtrW(window, GCLP_HICON)), SM_CXICON},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WORD bitsPerPixel = 0;
        const SIZE size = iconSize(c.icon, &bitsPerPixel);
        // An icon handle by itself proves little: a single large icon used everywhere would fail
        // in the two small cases.
        EXPECT_EQ(size.cx, GetSystemMetrics(c.widthMetric));
        EXPECT_EQ(size.cy, GetSystemMetrics(c.widthMetric));
        EXPECT_EQ(bitsPerPixel, 32) << "with an alpha channel";
    }
}

std::wstring accessibleText(HRESULT (STDMETHODCALLTYPE IAccessible::*get)(VARIANT, BSTR*), IAccessible& object)
{
    VARIANT self;
    VariantInit(&self);
    V_VT(&self) = VT_I4;
    V_I4(&self) = CHILDID_SELF;
    BSTR text = nullptr;
    const HRESULT result = (object.*get)(self, &text);
    const UniqueBstr owned(text);
    if (FAILED(result) || !text)
        return L"(none)";
    return {text, SysStringLen(text)};
}

LONG accessibleRole(IAccessible& object)
{
    VARIANT self;
    VariantInit(&self);
    V_VT(&self) = VT_I4;
    V_I4(&self) = CHILDID_SELF;
    VARIANT role;
    VariantInit(&role);
    // A role may also come as a text. That or a failed call gives -1, which equals none of the
    // expected roles.
    if (FAILED(object.get_accRole(self, &role)) || V_VT(&role) != VT_I4)
        return -1;
    return V_I4(&role);
}

// As a screen reader reads the window: through oleacc, from each control's
// window.
TEST_P(Form1Layout, ControlsTellScreenReadersTheirNamesRolesAndValues)
{
    struct Expected {
        const char* name;
        const wchar_t* accessibleName;
        LONG role; // 0: not checked
        const wchar_t* value; // nullptr: not checked
    };
    const Expected controls[] = {
        {"Text1", L"Serial number of drive C", ROLE_SYSTEM_TEXT, L"Text1"},
        {"Text2", L"Serial number of drive D", ROLE_SYSTEM_TEXT, L"Text1"},
        {"Picture1", L"Velquarin 2000 product photograph", ROLE_SYSTEM_GRAPHIC, nullptr},
        // A label keeps the system's object (whose role Wine gives as client).
        {"Label4", L"powered by", 0, nullptr},
    };
    for (const auto& expected : controls) {
        SCOPED_TRACE(expected.name);
        const HWND control = form_->control(expected.name);
        com::ComPtr<IAccessible> object;
        // Fatal, because the checks below dereference the object.
        ASSERT_EQ(AccessibleObjectFromWindow(control, OBJID_CLIENT, IID_IAccessible, object.putVoid()), S_OK);
        ASSERT_TRUE(object);
        EXPECT_EQ(accessibleText(&IAccessible::get_accName, *object.get()), expected.accessibleName);
        if (expected.role) {
            EXPECT_EQ(accessibleRole(*object.get()), expected.role);
        }
        if (expected.value) {
            EXPECT_EQ(accessibleText(&IAccessible::get_accValue, *object.get()), expected.value);
        }
        HWND window = nullptr;
        // Leads back from the object to its window, which shows that it speaks for this control
        // and not for the form around it.
        EXPECT_EQ(WindowFromAccessibleObject(object.get(), &window), S_OK);
        EXPECT_EQ(window, control);
    }
}

TEST_P(Form1Layout, FieldsNameTheirDriveInTheirTooltipsBeforeAnyLookup)
{
    // Made when the pointer first comes over a field; the system tells the
    // parent so.
    SendMessageW(form_->window(), WM_SETCURSOR, reinterpret_cast<WPARAM>(form_->control("Text2")),
        MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    // Finds the first tooltip window on the desktop, whichever program it belongs to; the owner
    // check below makes sure that it is Form1's.
    const HWND toolTips = FindWindowExW(nullptr, nullptr, TOOLTIPS_CLASSW, nullptr);
    ASSERT_NE(toolTips, nullptr);
    EXPECT_EQ(GetWindow(toolTips, GW_OWNER), form_->window());
    EXPECT_EQ(SendMessageW(toolTips, TTM_GETTOOLCOUNT, 0, 0), 2) << "the two fields have one each";
    struct Expected {
        const char* name;
        const wchar_t* tip;
    };
    for (const Expected expected :
        {Expected{"Text1", L"Serial number of drive C"}, Expected{"Text2", L"Serial number of drive D"}})
        EXPECT_EQ(toolTipText(toolTips, form_->window(), form_->control(expected.name)), expected.tip) << expected.name;
}

// Picture1 as Form1 draws it into a bitmap of the given size, first filled
// with magenta, a colour the photograph has nowhere near its corners.
struct Image {
    int width;
    int height;
    std::vector<COLORREF> pixels;

    // Pixels are stored row by row: in an image 158 wide, (2, 1) is element 160. Both coordinates
    // must lie inside the image, as nothing checks them here.
    COLORREF at(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
};

// Sends Form1 the drawing request the system would send, but with a bitmap and a size of the
// caller's choice. The photograph can thus be examined at sizes other than the control's own and
// without showing the window.
Image drawnPicture(const Form1& form, int width, int height)
{
    const HWND picture = form.control("Picture1");
    const HDC screen = GetDC(nullptr);
    const HDC dc = CreateCompatibleDC(screen);
    // Made compatible with the screen and not with the memory context, which starts out with a
    // monochrome bitmap and would give one without colours.
    const HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
    ReleaseDC(nullptr, screen);
    const HGDIOBJ previous = SelectObject(dc, bitmap);
    const HBRUSH magenta = CreateSolidBrush(RGB(255, 0, 255));
    const RECT bounds{0, 0, width, height};
    FillRect(dc, &bounds, magenta);
    DRAWITEMSTRUCT item{};
    item.CtlType = ODT_STATIC;
    item.CtlID = static_cast<UINT>(Form1::controlId("Picture1"));
    item.itemAction = ODA_DRAWENTIRE;
    item.hwndItem = picture;
    item.hDC = dc;
    item.rcItem = bounds;
    EXPECT_TRUE(SendMessageW(form.window(), WM_DRAWITEM, item.CtlID, reinterpret_cast<LPARAM>(&item)));
    Image image{width, height, {}};
    // Rows on the outside and columns within, the order that Image::at relies on.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.pixels.push_back(GetPixel(dc, x, y));
    // A bitmap cannot be deleted while it is selected, so the earlier one goes back first.
    SelectObject(dc, previous);
    DeleteObject(magenta);
    DeleteObject(bitmap);
    DeleteDC(dc);
    return image;
}

// The mean red, green and blue of each of 4 x 4 equal parts of an image.
std::vector<std::array<double, 3>> partMeans(const Image& image)
{
    // Parts come row by row, so the same index means the same area in images of different sizes.
    std::vector<std::array<double, 3>> means;
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column) {
            std::array<double, 3> sum{};
            int count = 0;
            // Each part ends where the next begins, so uneven sizes lose no pixels: a width of 119
            // is cut at 0, 29, 59, 89 and 119. Both sides must be at least 4 pixels, or a part
            // would be empty and its mean a division by zero.
            for (int y = row * image.height / 4; y < (row + 1) * image.height / 4; ++y)
                for (int x = column * image.width / 4; x < (column + 1) * image.width / 4; ++x, ++count) {
                    sum[0] += GetRValue(image.at(x, y));
                    sum[1] += GetGValue(image.at(x, y));
                    sum[2] += GetBValue(image.at(x, y));
                }
            means.push_back({sum[0] / count, sum[1] / count, sum[2] / count});
        }
    return means;
}

// How many columns repeat the one to their left exactly.
int repeatedColumns(const Image& image)
{
    int repeated = 0;
    for (int x = 1; x < image.width; ++x) {
        bool same = true;
        // Stops at the first pixel that differs; a column counts only if it matches over the full
        // height.
        for (int y = 0; y < image.height && same; ++y)
            same = image.at(x, y) == image.at(x - 1, y);
        repeated += same;
    }
    return repeated;
}

TEST_P(Form1Layout, PhotographFillsThePictureBox)
{
    RECT bounds{};
    GetClientRect(form_->control("Picture1"), &bounds);
    // Drawn at the control's real client size, so a photograph that does not reach an edge leaves
    // magenta in a corner.
    const Image drawn = drawnPicture(*form_, bounds.right, bounds.bottom);
    for (const POINT corner : {POINT{0, 0}, POINT{bounds.right - 1, 0}, POINT{0, bounds.bottom - 1},
             POINT{bounds.right - 1, bounds.bottom - 1}})
        EXPECT_NE(drawn.at(corner.x, corner.y), RGB(255, 0, 255)) << corner.x << "," << corner.y;
}

// In a box smaller or larger than the photograph, the whole image shows,
// each part as light or dark as at its own size, and enlarged it is
// smoothed rather than made of repeated pixels.
TEST_P(Form1Layout, PhotographIsScaledWholeAndSmoothlyIntoTheBox)
{
    RECT bounds{};
    GetClientRect(form_->control("Picture1"), &bounds);
    // The size of Picture1 at 96 dpi, used as the reference at each density. It works in a control
    // of another size because the request carries its own rectangle.
    const Image natural = drawnPicture(*form_, 158, 157);
    const Image scaled = drawnPicture(*form_, bounds.right, bounds.bottom);
    const auto naturalMeans = partMeans(natural);
    const auto scaledMeans = partMeans(scaled);
    double largestDeviation = 0;
    for (std::size_t part = 0; part < naturalMeans.size(); ++part)
        for (std::size_t channel = 0; channel < 3; ++channel)
            largestDeviation
                = std::max(largestDeviation, std::abs(scaledMeans[part][channel] - naturalMeans[part][channel]));
    // Scaling changes single pixels but hardly the mean of a sixteenth of the image. A cropped or
    // shifted photograph would move these means.
    EXPECT_LE(largestDeviation, 3.0) << "of a part's mean colour, in levels of 255";
    // Repeating pixels to enlarge 158 columns to 237 repeats 79 of them.
    if (bounds.right > natural.width) {
        // Columns that already repeat in the photograph are allowed for. From 158 to 237 the limit
        // is 79 / 2 = 39 more than those, about half of what plain repetition would add.
        EXPECT_LT(repeatedColumns(scaled), repeatedColumns(natural) + (bounds.right - natural.width) / 2);
    }
}

// Three cases without a move and three with one. A case passes SetUp only on a screen of its
// prefix's density, so a run has to select the cases for the density it was given.
INSTANTIATE_TEST_SUITE_P(Form1Layout, Form1Layout,
    ::testing::Values(Screens{&at72, &at72}, Screens{&at96, &at96}, Screens{&at144, &at144}, Screens{&at96, &at144},
        Screens{&at96, &at72}, Screens{&at144, &at96}),
    [](const auto& info) {
        // The names begin with the prefix's density so that a filter can select by it: the fourth
        // case is At96DpiMovedTo144Dpi, and At96Dpi is the one that stays.
        const std::string prefix = "At" + std::to_string(info.param.prefix->dpi) + "Dpi";
        if (info.param.shown == info.param.prefix)
            return prefix;
        return prefix + "MovedTo" + std::to_string(info.param.shown->dpi) + "Dpi";
    });

} // namespace
} // namespace velquarin::win32
