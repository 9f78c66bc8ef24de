/*
 * Decides when the handler is due; showing and focus changes share one flag, so whichever comes
 * first uses up the first run.
 */
#include "window/qt/ActivationRule.h"

#include <QWindow>

namespace velquarin {
namespace {

bool canBeActive(const QWindow& window)
{
    const Qt::WindowType type = window.type();
    return type != Qt::Popup && type != Qt::ToolTip;
}

} // namespace

bool ActivationRule::recordShowing()
{
    const bool first = !ranBefore_;
    ranBefore_ = true;
    return first;
}

bool ActivationRule::focusMoved(const QWindow* to, const QWindow* form)
{
    // Leaves previous_ alone: after form, popup, form, the predecessor is still the form and the
    // result is false.
    if (to != nullptr && !canBeActive(*to))
        return false;
    const QWindow* from = previous_;
    previous_ = to;
    if (to == nullptr || to != form)
        return false;
    if (!ranBefore_) {
        ranBefore_ = true;
        return true;
    }
    // A null predecessor means the focus was outside the program.
    return from != nullptr && from != form;
}

} // namespace velquarin
