#include "window/qt/CursorHeldAtMapping.h"

#include <QCursor>
#include <QEvent>
#include <QWidget>

namespace velquarin {

CursorHeldAtMapping::CursorHeldAtMapping(QWidget& window)
    : window_(window)
{
}

void CursorHeldAtMapping::holdBeforeMapping()
{
    QWidget* under = window_.childAt(window_.mapFromGlobal(QCursor::pos()));
    if (under == nullptr || !under->testAttribute(Qt::WA_SetCursor))
        return;
    control_ = under;
    control_->installEventFilter(this);
    window_.setCursor(control_->cursor());
}

bool CursorHeldAtMapping::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == control_ && event->type() == QEvent::Leave) {
        control_->removeEventFilter(this);
        control_ = nullptr;
        window_.unsetCursor();
    }
    return QObject::eventFilter(watched, event);
}

} // namespace velquarin
