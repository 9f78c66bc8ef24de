#pragma once

#include "drives/SerialValue.h"
#include "window/Form1Layout.h"
#include "window/win32/Photo.h"
#include "window/win32/UniqueHandles.h"

#include <windows.h>

#include <array>
#include <functional>
#include <string>
#include <string_view>

namespace velquarin::win32 {

// The program's window: two serial fields, the product photograph and four
// branding labels on dark grey, laid out by form1's table in twips converted
// with the screen's density. Each activation that runs the Activate handler
// asks the lookup afresh and fills Text1 with C's serial and Text2 with D's.
// A failing lookup is shown in a message box over the window, after which the
// window closes with exit status 1.
class Form1 {
public:
    using Lookup = std::function<SerialPair()>;

    // Creates the window hidden; throws std::runtime_error when it cannot.
    Form1(HINSTANCE instance, Lookup lookup);
    Form1(const Form1&) = delete;
    Form1& operator=(const Form1&) = delete;
    ~Form1();

    // Shows the window, which activates it.
    void show();

    // nullptr once the window has been closed.
    HWND window() const noexcept { return window_.get(); }
    // A control by its name in form1's table ("Text1", "Label3"...), or nullptr.
    HWND control(std::string_view name) const noexcept;
    // The child-window id of a control in form1's table, or 0.
    static int controlId(std::string_view name) noexcept;
    // What the program exits with after the window has gone.
    int exitStatus() const noexcept { return exitStatus_; }

private:
    static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);

    void createWindow(HINSTANCE instance);
    void createControls(HINSTANCE instance);
    void onActivate(WORD state, HWND previous);
    void runActivateHandler();
    void reportFailure();
    bool isLabel(HWND control) const noexcept;

    Lookup lookup_;
    int dpi_;
    UniqueBrush background_;
    Photo photo_;
    std::array<UniqueFont, form1::controls.size()> fonts_;
    UniqueWindow owner_;
    UniqueWindow window_;
    // Children of window_, destroyed with it.
    std::array<HWND, form1::controls.size()> controls_{};
    HWND focus_ = nullptr;
    bool activated_ = false;
    bool failed_ = false;
    bool quitOnDestroy_ = true;
    std::string failure_;
    int exitStatus_ = 0;
};

// A failure: one modal message box over owner (or alone when there is no
// window yet) naming the error's number and description.
void showFailure(HWND owner, std::string_view text);

} // namespace velquarin::win32
