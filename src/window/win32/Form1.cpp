#include "window/win32/Form1.h"

#include "drives/windows/WideText.h"
#include "resource.h"
#include "window/win32/ActivationRule.h"

#include <stdexcept>

namespace velquarin::win32 {
namespace {

constexpr wchar_t windowClass[] = L"VelquarinForm1";
constexpr UINT failureMessage = WM_APP + 1;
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

void registerWindowClass(HINSTANCE instance, WNDPROC procedure)
{
    WNDCLASSEXW windowClassInfo{};
    windowClassInfo.cbSize = sizeof windowClassInfo;
    windowClassInfo.lpfnWndProc = procedure;
    windowClassInfo.hInstance = instance;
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

void setText(HWND control, std::string_view name, const std::string& text)
{
    if (!SetWindowTextW(control, toWide(text).c_str()))
        throw std::runtime_error("Cannot set the text of " + std::string(name));
}

} // namespace

Form1::Form1(HINSTANCE instance, Lookup lookup)
    : lookup_(std::move(lookup))
    , dpi_(screenDpi())
    , background_(CreateSolidBrush(colourOf(form1::background)))
    , photo_(instance, IDR_PHOTO)
{
    registerWindowClass(instance, &Form1::procedure);
    for (std::size_t index = 0; index < form1::controls.size(); ++index)
        if (form1::controls[index].kind != form1::ControlKind::Picture)
            fonts_[index] = createFont(form1::controls[index].font, dpi_);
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
        controls_[index] = CreateWindowExW(kind.exStyle, kind.name, text.c_str(), WS_CHILD | WS_VISIBLE | kind.style,
            form1::toPixels(control.twips.left, dpi_), form1::toPixels(control.twips.top, dpi_),
            form1::toPixels(control.twips.width, dpi_), form1::toPixels(control.twips.height, dpi_), window_.get(),
            reinterpret_cast<HMENU>(static_cast<INT_PTR>(firstControlId + index)), instance, nullptr);
        if (!controls_[index])
            throw std::runtime_error("Cannot create " + std::string(control.name));
        if (fonts_[index])
            SendMessageW(controls_[index], WM_SETFONT, reinterpret_cast<WPARAM>(fonts_[index].get()), FALSE);
        if (control.kind == form1::ControlKind::TextField)
            SendMessageW(controls_[index], EM_SETLIMITTEXT, 0, 0); // no limit but the system's
    }
    focus_ = control(form1::text1.name);
}

int Form1::controlId(std::string_view name) noexcept
{
    for (std::size_t index = 0; index < form1::controls.size(); ++index)
        if (form1::controls[index].name == name)
            return firstControlId + static_cast<int>(index);
    return 0;
}

HWND Form1::control(std::string_view name) const noexcept
{
    for (std::size_t index = 0; index < form1::controls.size(); ++index)
        if (form1::controls[index].name == name)
            return controls_[index];
    return nullptr;
}

bool Form1::isLabel(HWND control) const noexcept
{
    for (std::size_t index = 0; index < form1::controls.size(); ++index)
        if (controls_[index] == control)
            return form1::controls[index].kind == form1::ControlKind::Label;
    return false;
}

void Form1::show()
{
    ShowWindow(window_.get(), SW_SHOW);
    UpdateWindow(window_.get());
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
    return form->handle(message, wParam, lParam);
}

LRESULT Form1::handle(UINT message, WPARAM wParam, LPARAM lParam)
{
    const HWND window = window_.get();
    switch (message) {
    case WM_ACTIVATE:
        onActivate(LOWORD(wParam), reinterpret_cast<HWND>(lParam));
        return 0;
    case WM_ERASEBKGND: {
        RECT client{};
        GetClientRect(window, &client);
        FillRect(reinterpret_cast<HDC>(wParam), &client, background_.get());
        return 1;
    }
    case WM_CTLCOLORSTATIC: {
        // Edit fields keep the system's colours; only the labels are red on grey.
        if (!isLabel(reinterpret_cast<HWND>(lParam)))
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
        photo_.draw(item.hDC, item.rcItem);
        return TRUE;
    }
    case failureMessage:
        reportFailure();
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
    if (!failed_ && runsActivateHandler(state, previous, first))
        runActivateHandler();
    SetFocus(focus_);
}

void Form1::runActivateHandler()
{
    try {
        const SerialPair serials = lookup_();
        setText(control(form1::text1.name), form1::text1.name, serialText(serials.c));
        setText(control(form1::text2.name), form1::text2.name, serialText(serials.d));
    } catch (const std::exception& error) {
        // Shown once the activation is over: a modal box inside WM_ACTIVATE
        // would reactivate this window under its own handler.
        failed_ = true;
        failure_ = error.what();
        PostMessageW(window_.get(), failureMessage, 0, 0);
    }
}

void showFailure(HWND owner, std::string_view text)
{
    const std::wstring wideText = toWide(text);
    const std::wstring caption = toWide(form1::caption);
    MessageBoxW(owner, wideText.c_str(), caption.c_str(), MB_OK | MB_ICONERROR);
}

void Form1::reportFailure()
{
    showFailure(window_.get(), failure_);
    exitStatus_ = 1;
    DestroyWindow(window_.get());
}

} // namespace velquarin::win32
