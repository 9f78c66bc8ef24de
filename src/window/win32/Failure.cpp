#include "window/win32/Failure.h"

#include "drives/DriveServiceError.h"
#include "drives/windows/ComFailure.h"
#include "drives/windows/WideText.h"
#include "window/FailureReport.h"

#include <new>
#include <string>

namespace velquarin::win32 {
namespace {

std::string failureText(const std::exception_ptr& failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const DriveServiceError& error) {
        return error.what();
    } catch (const std::bad_alloc&) {
        return com::comFailure(E_OUTOFMEMORY).what();
    } catch (const std::exception& error) {
        return com::comFailure(E_FAIL, toWide(error.what())).what();
    } catch (...) {
        return com::comFailure(E_UNEXPECTED).what();
    }
}

} // namespace

int reportFailure(HWND owner, const std::exception_ptr& failure) noexcept
{
    std::wstring text;
    std::wstring title;
    try {
        text = toWide(failureText(failure));
        title = toWide(form1::failureTitle);
    } catch (...) {
        // Too little memory left even for the text.
    }
    MessageBoxW(owner, text.empty() ? L"Error 0x8007000E" : text.c_str(), title.empty() ? nullptr : title.c_str(),
        MB_OK | MB_ICONERROR);
    return form1::failureExitStatus;
}

} // namespace velquarin::win32
