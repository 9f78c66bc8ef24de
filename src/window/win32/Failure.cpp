#include "window/win32/Failure.h"

#include "platform/SystemFailure.h"
#include "platform/win32/WideText.h"
#include "window/FailureReport.h"

#include <string>

namespace velquarin::win32 {

int reportFailure(HWND owner, const std::exception_ptr& failure) noexcept
{
    std::wstring text;
    std::wstring title;
    try {
        text = toWide(numberedFailure(failure).what());
        title = toWide(form1::failureTitle);
    } catch (...) {
        // Too little memory left even for the text.
    }
    // Text and title fall back separately; a null title makes Windows show its default one.
    MessageBoxW(owner, text.empty() ? L"Error 0x8007000E" : text.c_str(), title.empty() ? nullptr : title.c_str(),
        MB_OK | MB_ICONERROR);
    return form1::failureExitStatus;
}

} // namespace velquarin::win32
