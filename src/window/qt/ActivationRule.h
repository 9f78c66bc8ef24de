#pragma once

class QWindow;

namespace velquarin {

// When Form1's Activate handler runs: when Form1 is first shown, focused or not
// (without a window manager nobody focuses it), and whenever activation moves
// to Form1 straight from another window of this program, never when it comes
// back from another application. Qt tells that return like a first activation,
// so the rule keeps the program's previous focus window itself; a popup or a
// tooltip that takes the focus for a moment is no other window.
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
