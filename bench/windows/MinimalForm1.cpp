// The yardstick for Velquarin.exe's start-up: the least a Win32 program
// does to show the same window. It creates the same controls with the same
// fonts and decodes the same photograph; when the window is first activated
// it creates the FileSystemObject and writes a text into both fields, where
// Velquarin.exe walks the drives and writes the serials, and puts the focus
// in the first field. Like Form1 it is owned by a hidden window, which keeps
// it out of the taskbar, and centred on the work area, so that it opens
// where Form1 does, under the same pointer. No tooltips, no accessible
// names, no icon, no lookup, no error handling.
#include "resource.h"
#include "window/Form1Layout.h"

#include <windows.h>
#include <commctrl.h>
#include <ocidl.h>
#include <olectl.h>

#include <cstring>
#include <string>

namespace {

using namespace velquarin;

// Set before the window exists, because WM_DRAWITEM draws from it, and released after the message
// loop.
IPicture* photo = nullptr;
// WM_ACTIVATE comes again whenever the user returns to the window; this keeps the work to the
// first time.
bool activated = false;

void onFirstActivation(HWND window)
{
    CLSID classId{};
    CLSIDFromProgID(L"Scripting.FileSystemObject", &classId);
    IDispatch* fileSystemObject = nullptr;
    // Only the creation counts here, so the object is released unused. It relies on WinMain having
    // initialised COM on this thread.
    CoCreateInstance(
        classId, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch, reinterpret_cast<void**>(&fileSystemObject));
    if (fileSystemObject)
        fileSystemObject->Release();
    // Each search resumes after the field found last and ends on null. Class names are compared
    // without regard to case, so "Edit" finds the controls created as "EDIT".
    for (HWND field = FindWindowExW(window, nullptr, L"Edit", nullptr); field;
        field = FindWindowExW(window, field, L"Edit", nullptr))
        SetWindowTextW(field, L"0");
    SetFocus(FindWindowExW(window, nullptr, L"Edit", nullptr));
}

// Widens char by char without decoding, which is right for ASCII text only.
std::wstring wide(std::string_view text)
{
    return std::wstring(text.begin(), text.end());
}

IPicture* decodePhoto(HINSTANCE instance)
{
    HRSRC found = FindResourceW(instance, MAKEINTRESOURCEW(IDR_PHOTO), MAKEINTRESOURCEW(10));
    const DWORD size = SizeofResource(instance, found);
    HGLOBAL copy = GlobalAlloc(GMEM_MOVEABLE, size);
    std::memcpy(GlobalLock(copy), LockResource(LoadResource(instance, found)), size);
    GlobalUnlock(copy);
    IStream* stream = nullptr;
    CreateStreamOnHGlobal(copy, TRUE, &stream);
    IPicture* picture = nullptr;
    OleLoadPicture(stream, 0, FALSE, IID_IPicture, reinterpret_cast<void**>(&picture));
    stream->Release();
    return picture;
}

LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_ACTIVATE:
        // The message also reports deactivation, which must not use up the first time.
        if (LOWORD(wParam) != WA_INACTIVE && !activated) {
            activated = true;
            onFirstActivation(window);
        }
        // Returning without DefWindowProcW() matters: it would move the focus to the window
        // itself, away from the field just chosen.
        return 0;
    case WM_DRAWITEM: {
        const auto& item = *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        OLE_XSIZE_HIMETRIC width = 0;
        OLE_YSIZE_HIMETRIC height = 0;
        photo->get_Width(&width);
        photo->get_Height(&height);
        SetStretchBltMode(item.hDC, HALFTONE);
        // The source is measured in HIMETRIC units with y pointing up, so it starts at the full
        // height and runs by a negative one; otherwise the photograph would be upside down.
        photo->Render(item.hDC, item.rcItem.left, item.rcItem.top, item.rcItem.right - item.rcItem.left,
            item.rcItem.bottom - item.rcItem.top, 0, height, width, -height, nullptr);
        return TRUE;
    }
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

} // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int)
{
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    const INITCOMMONCONTROLSEX commonControls{sizeof commonControls, ICC_BAR_CLASSES};
    InitCommonControlsEx(&commonControls);
    photo = decodePhoto(instance);

    const HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));
    windowClass.hbrBackground
        = CreateSolidBrush(RGB(form1::background.red, form1::background.green, form1::background.blue));
    windowClass.lpszClassName = L"MinimalForm1";
    RegisterClassExW(&windowClass);
    RECT frame{0, 0, form1::toPixels(form1::clientWidth, dpi), form1::toPixels(form1::clientHeight, dpi)};
    AdjustWindowRectEx(&frame, WS_POPUP | WS_CAPTION | WS_SYSMENU, FALSE, WS_EX_DLGMODALFRAME);
    RECT workArea{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &workArea, 0);
    const HWND owner = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, instance, nullptr);
    const HWND window
        = CreateWindowExW(WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT, L"MinimalForm1", wide(form1::caption).c_str(),
            WS_POPUP | WS_CAPTION | WS_SYSMENU, (workArea.left + workArea.right - (frame.right - frame.left)) / 2,
            (workArea.top + workArea.bottom - (frame.bottom - frame.top)) / 2, frame.right - frame.left,
            frame.bottom - frame.top, owner, nullptr, instance, nullptr);
    for (const auto& control : form1::controls) {
        const bool field = control.kind == form1::ControlKind::TextField;
        const bool picture = control.kind == form1::ControlKind::Picture;
        const form1::Rect place = form1::toPixels(control.twips, dpi);
        const HWND child
            = CreateWindowExW(field ? WS_EX_CLIENTEDGE : 0, field ? L"EDIT" : L"STATIC", wide(control.text).c_str(),
                WS_CHILD | WS_VISIBLE
                    | (field          ? WS_TABSTOP | ES_AUTOHSCROLL
                            : picture ? SS_OWNERDRAW
                                      : SS_CENTER),
                place.left, place.top, place.width, place.height, window, nullptr, instance, nullptr);
        if (!picture) {
            const auto& font = control.font;
            SendMessageW(child, WM_SETFONT,
                reinterpret_cast<WPARAM>(
                    CreateFontW(-MulDiv(static_cast<int>(font.points * 100 + 0.5), dpi, form1::pointsPerInch * 100), 0,
                        0, 0, font.bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                        CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, wide(font.family).c_str())),
                FALSE);
        }
    }
    ShowWindow(window, SW_SHOW);
    UpdateWindow(window);

    MSG message{};
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (IsDialogMessageW(window, &message))
            continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    DestroyWindow(owner);
    photo->Release();
    CoUninitialize();
    return 0;
}
