#include "window/win32/VelquarinProgram.h"

#include "platform/win32/ComApartment.h"
#include "window/FailureReport.h"
#include "window/win32/Failure.h"

#include <exception>
#include <utility>

namespace velquarin::win32 {
namespace {

int runMessageLoop(Form1& form)
{
    MSG message{};
    BOOL received = FALSE;
    // GetMessageW returns 0 for WM_QUIT but -1 on error, which a plain truth test would take for a
    // message.
    while ((received = GetMessageW(&message, nullptr, 0, 0)) > 0) {
        if (form.translateKeyboard(message))
            continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return received < 0 ? form1::failureExitStatus : static_cast<int>(message.wParam);
}

} // namespace

int runProgram(HINSTANCE instance, SerialLookup lookup)
{
    try {
        // Declared before the form, so that COM outlives it.
        const com::ComApartment apartment;
        Form1 form(instance, std::move(lookup));
        form.show();
        return runMessageLoop(form);
    } catch (...) {
        return reportFailure(nullptr, std::current_exception());
    }
}

} // namespace velquarin::win32
