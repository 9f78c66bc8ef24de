#include "window/win32/Form1.h"

#include "platform/win32/WideText.h"
#include "resource.h"
#include "window/FieldToolTip.h"
#include "window/win32/ActivationRule.h"
#include "window/win32/Failure.h"
#include "window/win32/NamedAccessible.h"

#include <commctrl.h>
#include <oleacc.h>

#include <stdexcept>

namespace velquarin::win32 {
namespace {

constexpr wchar_t windowClass[] = L"VelquarinForm1";
// Posted by the Activate handler when it failed.
constexpr UINT activateFailedMessage = WM_APP + 1;
// WM_DPICHANGED, which Windows 8.1 and later send; the headers for Windows XP
// do not know it.
constexpr UINT dpiChangedMessage = 0x02E0;
constexpr int firstControlId = 1001;

// No resizing, no minimise or maximise button.
constexpr DWORD windowStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
constexpr DWORD windowExStyle = WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT;

COLORREF colourOf(form1::Rgb rgb)
{
    return RGB(rgb.red, rgb.green, rgb.blue);
}

int screenDpi()
{
    const UniqueScreenDc screen(GetDC(nullptr));
    return GetDeviceCaps(screen.get(), LOGPIXELSY);
}

UniqueFont createFont(const form1::Font& font, int dpi)
{
    const int hundredthsOfPoint = static_cast<int>(font.points * 100 + 0.5);
    const std::wstring family = toWide(font.family);
    return UniqueFont(CreateFontW(-MulDiv(hundredthsOfPoint, dpi, form1::pointsPerInch * 100), 0, 0, 0,
        font.bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
        DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, family.c_str()));
}

// Each control's font at the density; none for the picture.
std::array<UniqueFont, form1::controls.size()> fontsAt(int dpi)
{
    std::array<UniqueFont, form1::controls.size()> fonts;
    for (std::size_t index = 0; index < form1::controls.size(); ++index)
        if (form1::controls[index].kind != form1::ControlKind::Picture)
            fonts[index] = createFont(form1::controls[index].font, dpi);
    return fonts;
}

// The program's icon at a size the system asks for; shared handles live as
// long as the process.
HICON programIcon(HINSTANCE instance, int widthMetric, int heightMetric)
{
    return static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(IDI_VELQUARIN), IMAGE_ICON,
        GetSystemMetrics(widthMetric), GetSystemMetrics(heightMetric), LR_SHARED));
}

void registerWindowClass(HINSTANCE instance, WNDPROC procedure)
{
    WNDCLASSEXW windowClassInfo{};
    windowClassInfo.cbSize = sizeof windowClassInfo;
    windowClassInfo.lpfnWndProc = procedure;
    windowClassInfo.hInstance = instance;
    windowClassInfo.hIcon = programIcon(instance, SM_CXICON, SM_CYICON);
    windowClassInfo.hIconSm = programIcon(instance, SM_CXSMICON, SM_CYSMICON);
    windowClassInfo.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512) /* IDC_ARROW */);
    windowClassInfo.lpszClassName = windowClass;
    if (!RegisterClassExW(&windowClassInfo) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
        throw std::runtime_error("Cannot register the window class");
}

struct ControlClass {
    const wchar_t* name;
    DWORD style;
    DWORD exStyle;
};

ControlClass controlClassOf(form1::ControlKind kind)
{
    switch (kind) {
    case form1::ControlKind::TextField:
        return {L"EDIT", WS_TABSTOP | ES_LEFT | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE};
    case form1::ControlKind::Picture:
        return {L"STATIC", WS_TABSTOP | SS_OWNERDRAW, 0};
    case form1::ControlKind::Label:
        break;
    }
    return {L"STATIC", SS_CENTER | SS_NOPREFIX, 0};
}

// A field's entry in the tooltips of its window.
TOOLINFOW toolOf(HWND window, HWND field, std::wstring& text)
{
    TOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = window;
    tool.uId = reinterpret_cast<UINT_PTR>(field);
    tool.lpszText = text.data();
    return tool;
}

} // namespace

Form1::Form1(HINSTANCE instance, SerialLookup lookup)
    : lookup_(std::move(lookup))
    , dpi_(screenDpi())
    , background_(CreateSolidBrush(colourOf(form1::background)))
    , photo_(instance, IDR_PHOTO)
    , keyboard_(LoadAcceleratorsW(instance, MAKEINTRESOURCEW(IDR_KEYBOARD)))
{
    // The tooltips, and the fields of the manifest's Common Controls 6.
    const INITCOMMONCONTROLSEX commonControls{sizeof commonControls, ICC_BAR_CLASSES};
    InitCommonControlsEx(&commonControls);
    registerWindowClass(instance, &Form1::procedure);
    fonts_ = fontsAt(dpi_);
    for (std::size_t index = 0; index < form1::controls.size(); ++index) {
        const auto& control = form1::controls[index];
        accessibleNames_[index] = toWide(control.accessibleName);
        if (control.kind == form1::ControlKind::TextField)
            toolTipTexts_[index] = toWide(form1::fieldToolTip(control, std::nullopt));
    }
    createWindow(instance);
    createControls(instance);
}

Form1::~Form1()
{
    // Closing from here is the owner's business, not the user's: the thread's
    // message loop is left alone.
    quitOnDestroy_ = false;
    window_.reset();
}

void Form1::createWindow(HINSTANCE instance)
{
    // Owned by a window that is never shown, Form1 stays out of the taskbar.
    owner_.reset(CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, instance, nullptr));
    RECT frame{0, 0, form1::toPixels(form1::clientWidth, dpi_), form1::toPixels(form1::clientHeight, dpi_)};
    AdjustWindowRectEx(&frame, windowStyle, FALSE, windowExStyle);
    const int width = frame.right - frame.left;
    const int height = frame.bottom - frame.top;
    RECT workArea{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &workArea, 0);
    const int left = workArea.left + (workArea.right - workArea.left - width) / 2;
    const int top = workArea.top + (workArea.bottom - workArea.top - height) / 2;
    const std::wstring caption = toWide(form1::caption);
    CreateWindowExW(windowExStyle, windowClass, caption.c_str(), windowStyle, left, top, width, height, owner_.get(),
        nullptr, instance, this);
    if (!window_)
        throw std::runtime_error("Cannot create the window");
}

void Form1::createControls(HINSTANCE instance)
{
    // Created in tab order: the dialog manager tabs through the children in
    // creation order, skipping those without WS_TABSTOP.
    for (std::size_t index = 0; index < form1::controls.size(); ++index) {
        const auto& control = form1::controls[index];
        const auto kind = controlClassOf(control.kind);
        const std::wstring text = toWide(control.text);
        controls_[index] = CreateWindowExW(kind.exStyle, kind.name, text.c_str(), WS_CHILD | WS_VISIBLE | kind.style, 0,
            0, 0, 0, window_.get(), reinterpret_cast<HMENU>(static_cast<INT_PTR>(firstControlId + index)), instance,
            nullptr);
        if (!controls_[index])
            throw std::runtime_error("Cannot create " + std::string(control.name));
        if (control.kind == form1::ControlKind::TextField)
            SendMessageW(controls_[index], EM_SETLIMITTEXT, 0, 0); // no limit but the system's
        // The controls that take the focus answer screen readers with their
        // names; the picture also redraws its focus rectangle.
        if (!control.accessibleName.empty())
            hookControl(index);
    }
    placeControls(fonts_, FALSE);
    focus_ = control(form1::text1.name);
}

void Form1::placeControls(const Fonts& fonts, BOOL redraw)
{
    for (std::size_t index = 0; index < form1::controls.size(); ++index) {
        const form1::Rect place = form1::toPixels(form1::controls[index].twips, dpi_);
        SetWindowPos(
            controls_[index], nullptr, place.left, place.top, place.width, place.height, SWP_NOZORDER | SWP_NOACTIVATE);
        if (fonts[index])
            SendMessageW(controls_[index], WM_SETFONT, reinterpret_cast<WPARAM>(fonts[index].get()), redraw);
    }
}

void Form1::layOut(int dpi)
{
    dpi_ = dpi;
    auto fonts = fontsAt(dpi_);
    placeControls(fonts, TRUE);
    // The controls have let go of the old fonts.
    fonts_ = std::move(fonts);
    fitClientArea();
    RedrawWindow(window_.get(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

// Whatever the frame measures at this density (scaled with it or not, as the
// system decides), the difference between window and client area is the
// frame's.
void Form1::fitClientArea()
{
    RECT frame{};
    RECT client{};
    GetWindowRect(window_.get(), &frame);
    GetClientRect(window_.get(), &client);
    const int width = frame.right - frame.left - client.right + form1::toPixels(form1::clientWidth, dpi_);
    const int height = frame.bottom - frame.top - client.bottom + form1::toPixels(form1::clientHeight, dpi_);
    SetWindowPos(window_.get(), nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Subclassed the classic way, with the hook in the control's user data:
// comctl32's SetWindowSubclass finds its own through a window property on
// every message, which under Wine is a round trip to the server each time,
// some milliseconds over the first painting.
void Form1::hookControl(std::size_t index)
{
    const HWND control = controls_[index];
    ControlHook& hook = hooks_[index];
    hook = {this, index, nullptr};
    SetWindowLongPtrW(control, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&hook));
    hook.original = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(control, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Form1::controlProcedure)));
    if (!hook.original)
        throw std::runtime_error("Cannot prepare " + std::string(form1::controls[index].name));
}

// A window of its own costs start-up time (under Wine an X window): the
// tooltips wait until the pointer first comes over a field. Without them the
// program works on, so a failure here is no failure of the program.
void Form1::createToolTips() noexcept
{
    toolTips_ = CreateWindowExW(0, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT,
        CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, window_.get(), nullptr,
        reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(window_.get(), GWLP_HINSTANCE)), nullptr);
    if (!toolTips_)
        return;
    for (std::size_t index = 0; index < form1::controls.size(); ++index) {
        if (form1::controls[index].kind != form1::ControlKind::TextField)
            continue;
        TOOLINFOW tool = toolOf(window_.get(), controls_[index], toolTipTexts_[index]);
        SendMessageW(toolTips_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    }
}

std::size_t Form1::indexOf(std::string_view name) noexcept
{
    std::size_t index = 0;
    while (index < form1::controls.size() && form1::controls[index].name != name)
        ++index;
    return index;
}

int Form1::controlId(std::string_view name) noexcept
{
    const std::size_t index = indexOf(name);
    return index < form1::controls.size() ? firstControlId + static_cast<int>(index) : 0;
}

HWND Form1::control(std::string_view name) const noexcept
{
    const std::size_t index = indexOf(name);
    return index < form1::controls.size() ? controls_[index] : nullptr;
}

bool Form1::is(HWND control, form1::ControlKind kind) const noexcept
{
    for (std::size_t index = 0; index < form1::controls.size(); ++index)
        if (control && controls_[index] == control)
            return form1::controls[index].kind == kind;
    return false;
}

void Form1::show()
{
    // Focus rectangles hidden until the keyboard is used, unless the user
    // asked the system to always show keyboard cues.
    SendMessageW(window_.get(), WM_CHANGEUISTATE, MAKEWPARAM(UIS_INITIALIZE, UISF_HIDEFOCUS | UISF_HIDEACCEL), 0);
    ShowWindow(window_.get(), SW_SHOW);
    UpdateWindow(window_.get());
}

bool Form1::translateKeyboard(MSG& message)
{
    if (!window_)
        return false;
    return TranslateAcceleratorW(window_.get(), keyboard_, &message) || IsDialogMessageW(window_.get(), &message);
}

LRESULT CALLBACK Form1::procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        auto* form = static_cast<Form1*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        form->window_.reset(window);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(form));
    }
    auto* form = reinterpret_cast<Form1*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (!form)
        return DefWindowProcW(window, message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        form->window_.release();
        return DefWindowProcW(window, message, wParam, lParam);
    }
    return form->handle(window, message, wParam, lParam);
}

LRESULT CALLBACK Form1::controlProcedure(HWND control, UINT message, WPARAM wParam, LPARAM lParam)
{
    const auto& hook = *reinterpret_cast<const ControlHook*>(GetWindowLongPtrW(control, GWLP_USERDATA));
    const auto& layout = form1::controls[hook.index];
    switch (message) {
    case WM_GETOBJECT:
        if (static_cast<LONG>(lParam) != OBJID_CLIENT)
            break;
        if (const LRESULT named = namedClientObject(control, wParam, hook.form->accessibleNames_[hook.index],
                layout.kind == form1::ControlKind::Picture ? ROLE_SYSTEM_GRAPHIC : 0))
            return named;
        break;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case WM_UPDATEUISTATE:
        if (layout.kind == form1::ControlKind::Picture)
            InvalidateRect(control, nullptr, FALSE);
        break;
    default:
        break;
    }
    return CallWindowProcW(hook.original, control, message, wParam, lParam);
}

LRESULT Form1::handle(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_NCCREATE:
        // A dialog frame shows no class icon in its title bar, only a small
        // icon set on the window; Alt+Tab takes the class's large one. Set
        // this early, before the window system makes a window of its own for
        // Form1 (an X window, under Wine), it is read once with the class's.
        SendMessageW(window, WM_SETICON, ICON_SMALL,
            reinterpret_cast<LPARAM>(
                programIcon(reinterpret_cast<const CREATESTRUCTW*>(lParam)->hInstance, SM_CXSMICON, SM_CYSMICON)));
        break;
    case WM_ACTIVATE:
        onActivate(LOWORD(wParam), reinterpret_cast<HWND>(lParam));
        return 0;
    case dpiChangedMessage: {
        // Moved to a monitor of another density, or its monitor's density
        // changed: Windows suggests the old rectangle scaled, where the user
        // dragged the window. Its size is then made exact for the density.
        const auto& suggested = *reinterpret_cast<const RECT*>(lParam);
        SetWindowPos(window, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
            suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
        layOut(HIWORD(wParam));
        return 0;
    }
    case WM_ERASEBKGND: {
        RECT client{};
        GetClientRect(window, &client);
        FillRect(reinterpret_cast<HDC>(wParam), &client, background_.get());
        return 1;
    }
    case WM_CTLCOLORSTATIC: {
        // Edit fields keep the system's colours; only the labels are red on grey.
        if (!is(reinterpret_cast<HWND>(lParam), form1::ControlKind::Label))
            break;
        const auto dc = reinterpret_cast<HDC>(wParam);
        SetTextColor(dc, colourOf(form1::labelColour));
        SetBkColor(dc, colourOf(form1::background));
        SetBkMode(dc, OPAQUE);
        return reinterpret_cast<LRESULT>(background_.get());
    }
    case WM_DRAWITEM: {
        const auto& item = *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        if (item.hwndItem != control(form1::picture1.name))
            break;
        drawPicture(item);
        return TRUE;
    }
    case WM_SETCURSOR:
        // The system asks the parent first when the pointer is over a child.
        if (!toolTips_ && is(reinterpret_cast<HWND>(wParam), form1::ControlKind::TextField))
            createToolTips();
        break;
    case WM_COMMAND:
        if (LOWORD(wParam) != IDM_SELECT_ALL)
            break;
        selectAllOfFocusedField();
        return 0;
    case activateFailedMessage:
        endWithFailure();
        return 0;
    case WM_DESTROY:
        if (quitOnDestroy_)
            PostQuitMessage(exitStatus_);
        return 0;
    default:
        break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

void Form1::drawPicture(const DRAWITEMSTRUCT& item) const
{
    photo_.draw(item.hDC, item.rcItem);
    const bool cuesHidden = SendMessageW(item.hwndItem, WM_QUERYUISTATE, 0, 0) & UISF_HIDEFOCUS;
    if (GetFocus() == item.hwndItem && !cuesHidden)
        DrawFocusRect(item.hDC, &item.rcItem);
}

void Form1::selectAllOfFocusedField() const
{
    const HWND focused = GetFocus();
    if (is(focused, form1::ControlKind::TextField))
        SendMessageW(focused, EM_SETSEL, 0, -1);
}

void Form1::onActivate(WORD state, HWND previous)
{
    if (state == WA_INACTIVE) {
        // Like a dialog, give the focus back where it was on return.
        if (const HWND focused = GetFocus(); focused && IsChild(window_.get(), focused))
            focus_ = focused;
        return;
    }
    const bool first = !activated_;
    activated_ = true;
    if (!failure_ && runsActivateHandler(state, previous, first))
        runActivateHandler();
    SetFocus(focus_);
}

void Form1::runActivateHandler()
{
    try {
        const SerialPair serials = lookup_();
        setField(form1::text1, serials.c);
        setField(form1::text2, serials.d);
    } catch (...) {
        // Shown once the activation is over: a modal box inside WM_ACTIVATE
        // would reactivate this window under its own handler.
        failure_ = std::current_exception();
        PostMessageW(window_.get(), activateFailedMessage, 0, 0);
    }
}

void Form1::setField(const form1::Control& field, SerialValue serial)
{
    const std::size_t index = indexOf(field.name);
    if (!SetWindowTextW(controls_[index], toWide(serialText(serial)).c_str()))
        throw std::runtime_error("Cannot set the text of " + std::string(field.name));
    toolTipTexts_[index] = toWide(form1::fieldToolTip(field, serial));
    if (!toolTips_)
        return;
    TOOLINFOW tool = toolOf(window_.get(), controls_[index], toolTipTexts_[index]);
    SendMessageW(toolTips_, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
}

void Form1::endWithFailure()
{
    exitStatus_ = reportFailure(window_.get(), failure_);
    DestroyWindow(window_.get());
}

} // namespace velquarin::win32
