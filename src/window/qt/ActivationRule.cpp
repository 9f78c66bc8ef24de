#include "window/qt/ActivationRule.h"

#include <QWindow>

#include <utility>

namespace velquarin {

bool ActivationRule::recordShowing()
{
    return !std::exchange(ranBefore_, true);
}

bool ActivationRule::focusMoved(const QWindow* to, const QWindow* form)
{
    // A popup or a tooltip cannot be active itself.
    if (to != nullptr && (to->type() == Qt::Popup || to->type() == Qt::ToolTip))
        return false;
    const QWindow* from = previous_;
    previous_ = to;
    if (to == nullptr || to != form)
        return false;
    if (!std::exchange(ranBefore_, true))
        return true;
    // A null predecessor means the focus was outside the program.
    return from != nullptr && from != form;
}

} // namespace velquarin
