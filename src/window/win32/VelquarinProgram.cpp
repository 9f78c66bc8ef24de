#include "window/win32/VelquarinProgram.h"

#include <exception>
#include <utility>

namespace velquarin::win32 {
namespace {

int runMessageLoop(const Form1& form)
{
    MSG message{};
    BOOL received = FALSE;
    while ((received = GetMessageW(&message, nullptr, 0, 0)) > 0) {
        // The dialog manager gives the window its keyboard navigation: Tab and
        // Shift+Tab through the controls that take the focus.
        if (form.window() && IsDialogMessageW(form.window(), &message))
            continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return received < 0 ? 1 : static_cast<int>(message.wParam);
}

} // namespace

int runVelquarin(HINSTANCE instance, Form1::Lookup lookup)
{
    try {
        Form1 form(instance, std::move(lookup));
        form.show();
        return runMessageLoop(form);
    } catch (const std::exception& error) {
        showFailure(nullptr, error.what());
        return 1;
    }
}

} // namespace velquarin::win32
