#include "window/qt/ActivationRule.h"

namespace velquarin {

bool ActivationRule::focusMoved(const QWindow* to, const QWindow* form)
{
    const QWindow* from = previous_;
    previous_ = to;
    if (to == nullptr || to != form)
        return false;
    if (!formActivatedBefore_) {
        formActivatedBefore_ = true;
        return true;
    }
    // A null predecessor means the focus was outside the program.
    return from != nullptr && from != form;
}

} // namespace velquarin
