#pragma once

#include "drives/SerialValue.h"
#include "platform/win32/UniqueHandles.h"
#include "window/Form1Layout.h"
#include "window/win32/Photo.h"

#include <windows.h>

#include <array>
#include <exception>
#include <string>
#include <string_view>

namespace velquarin::win32 {

// The program's window, laid out by form1's table at the screen's density, and
// again at another monitor's when it moves there. Each activation that runs
// the Activate handler asks the lookup afresh for Text1 (C) and Text2 (D) and
// their tooltips; a failing lookup ends in the failure box over the window,
// after which the window closes.
class Form1 {
public:
    // Creates the window hidden; throws std::runtime_error when it cannot.
    Form1(HINSTANCE instance, SerialLookup lookup);
    Form1(const Form1&) = delete;
    Form1& operator=(const Form1&) = delete;
    ~Form1();

    // Shows the window, which activates it.
    void show();

    // Handles a message of the thread's queue that is keyboard input for the
    // window: Ctrl+A selects the focused field's text, Tab and Shift+Tab move
    // the focus. False when the message is left to the usual dispatch.
    bool translateKeyboard(MSG& message);

    // nullptr once the window has been closed.
    HWND window() const noexcept { return window_.get(); }
    // A control by its name in form1's table ("Text1", "Label3"...), or nullptr.
    HWND control(std::string_view name) const noexcept;
    // The child-window id of a control in form1's table, or 0.
    static int controlId(std::string_view name) noexcept;

private:
    static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK controlProcedure(HWND control, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT handle(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    void createWindow(HINSTANCE instance);
    void createControls(HINSTANCE instance);
    // Places and sizes the controls and the client area, and makes the fonts,
    // for the density; the window's top-left corner stays.
    void layOut(int dpi);
    using Fonts = std::array<UniqueFont, form1::controls.size()>;
    void placeControls(const Fonts& fonts, BOOL redraw);
    void fitClientArea();
    void hookControl(std::size_t index);
    void createToolTips() noexcept;
    void onActivate(WORD state, HWND previous);
    void runActivateHandler();
    void setField(const form1::Control& field, SerialValue serial);
    void selectAllOfFocusedField() const;
    void drawPicture(const DRAWITEMSTRUCT& item) const;
    void endWithFailure();
    // Whether control is one of the window's controls of that kind.
    bool is(HWND control, form1::ControlKind kind) const noexcept;
    // A control's place in form1's table; the table's size for none.
    static std::size_t indexOf(std::string_view name) noexcept;

    SerialLookup lookup_;
    int dpi_;
    UniqueBrush background_;
    Photo photo_;
    HACCEL keyboard_;
    Fonts fonts_;
    std::array<std::wstring, form1::controls.size()> accessibleNames_;
    std::array<std::wstring, form1::controls.size()> toolTipTexts_;
    // What controlProcedure finds in a hooked control's user data; declared
    // before the windows, so that it outlives them.
    struct ControlHook {
        const Form1* form;
        std::size_t index;
        WNDPROC original;
    };
    std::array<ControlHook, form1::controls.size()> hooks_{};
    UniqueWindow owner_;
    UniqueWindow window_;
    // Children of window_, and the tooltips it owns, made when the pointer
    // first comes over a field: destroyed with it.
    std::array<HWND, form1::controls.size()> controls_{};
    HWND toolTips_ = nullptr;
    HWND focus_ = nullptr;
    bool activated_ = false;
    std::exception_ptr failure_;
    bool quitOnDestroy_ = true;
    int exitStatus_ = 0;
};

} // namespace velquarin::win32
