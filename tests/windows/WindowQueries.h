#pragma once

#include <windows.h>
#include <commctrl.h>

#include <string>

// What the Form1 tests read back from windows of their own process.
namespace velquarin::win32 {

inline std::wstring textOf(HWND window)
{
    wchar_t text[256] = {};
    GetWindowTextW(window, text, 256);
    return text;
}

inline std::wstring classOf(HWND window)
{
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    return name;
}

// What toolTips says for control, a tool of owner's.
inline std::wstring toolTipText(HWND toolTips, HWND owner, HWND control)
{
    wchar_t text[128] = {};
    TOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    tool.hwnd = owner;
    tool.uId = reinterpret_cast<UINT_PTR>(control);
    tool.lpszText = text;
    SendMessageW(toolTips, TTM_GETTEXTW, 128, reinterpret_cast<LPARAM>(&tool));
    return text;
}

} // namespace velquarin::win32
