#pragma once

class QWindow;

namespace velquarin {

// When Form1's Activate handler runs: at Form1's first activation, and whenever
// activation moves to Form1 straight from another window of this program, but
// never when it comes back from another application. Qt reports that return
// exactly like a first show (no previous focus window), so the rule remembers
// the program's previous focus window itself. Fed with every change of the
// program's focus window, in order.
class ActivationRule {
public:
    // `to` is the new focus window of the program, nullptr when the program has
    // lost the focus. True when this change activates `form` and the handler is due.
    bool focusMoved(const QWindow* to, const QWindow* form);

private:
    const QWindow* previous_ = nullptr;
    bool formActivatedBefore_ = false;
};

} // namespace velquarin
