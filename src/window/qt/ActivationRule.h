#pragma once

class QWindow;

namespace velquarin {

// When Form1's Activate handler runs: when Form1 is first shown, whether or not
// anyone gives it the focus (without a window manager, or with one that opens
// windows unfocused, nobody does), and afterwards whenever activation moves to
// Form1 straight from another window of this program, but never when it comes
// back from another application. Qt reports that return exactly like a first
// activation (no previous focus window), so the rule remembers the program's
// previous focus window itself. Only windows that can be active themselves
// count: a popup (a field's context menu) or a tooltip that takes the focus
// for a moment is not another window of the program.
class ActivationRule {
public:
    // Records that Form1 is being shown. True the first time: the handler is
    // due.
    bool recordShowing();

    // Fed with every change of the program's focus window, in order: `to` is
    // the new focus window of the program, nullptr when the program has lost
    // the focus. True when this change activates `form` and the handler is due.
    bool focusMoved(const QWindow* to, const QWindow* form);

private:
    const QWindow* previous_ = nullptr;
    bool ranBefore_ = false;
};

} // namespace velquarin
