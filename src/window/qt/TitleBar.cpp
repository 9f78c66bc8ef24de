#include "window/qt/TitleBar.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionTitleBar>
#include <QWindow>

namespace velquarin {

TitleBar::TitleBar(QWidget* window)
    : QWidget(window)
{
    setObjectName(QStringLiteral("TitleBar"));
    setFocusPolicy(Qt::NoFocus);
}

QSize TitleBar::sizeHint() const
{
    const QStyleOptionTitleBar bar = option();
    return QSize(window()->width(), style()->pixelMetric(QStyle::PM_TitleBarHeight, &bar, this));
}

bool TitleBar::wanted()
{
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

// What an inner window's title bar is drawn from (see QMdiSubWindow): the
// caption and the close box only, in the colours of the window's activation.
QStyleOptionTitleBar TitleBar::option() const
{
    QStyleOptionTitleBar bar;
    bar.initFrom(this);
    bar.rect = rect();
    bar.text = window()->windowTitle();
    // The style draws the close box of a title bar with a system menu.
    bar.titleBarFlags = Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint;
    bar.subControls = QStyle::SC_TitleBarLabel | QStyle::SC_TitleBarCloseButton;
    bar.titleBarState = window()->windowState();
    if (closeHeld_) {
        bar.activeSubControls = QStyle::SC_TitleBarCloseButton;
        bar.state |= QStyle::State_Sunken;
    }
    const bool active = window()->isActiveWindow();
    bar.state.setFlag(QStyle::State_Active, active);
    if (active)
        bar.titleBarState |= QStyle::State_Active;
    bar.palette.setCurrentColorGroup(active ? QPalette::Active : QPalette::Inactive);
    return bar;
}

QStyle::SubControl TitleBar::partAt(QPoint point) const
{
    const QStyleOptionTitleBar bar = option();
    return style()->hitTestComplexControl(QStyle::CC_TitleBar, &bar, point, this);
}

void TitleBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QStyleOptionTitleBar bar = option();
    // Styles round the bar's corners; what shows there is the bar's own
    // ground, not the window's.
    painter.fillRect(rect(), bar.palette.window());
    style()->drawComplexControl(QStyle::CC_TitleBar, &bar, &painter, this);
}

void TitleBar::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    if (partAt(event->position().toPoint()) == QStyle::SC_TitleBarCloseButton) {
        closeHeld_ = true;
        update();
    } else if (QWindow* handle = window()->windowHandle()) {
        handle->startSystemMove();
    }
}

void TitleBar::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !closeHeld_)
        return;
    closeHeld_ = false;
    update();
    // As with any button: released elsewhere, nothing happens.
    if (partAt(event->position().toPoint()) == QStyle::SC_TitleBarCloseButton)
        window()->close();
}

bool TitleBar::event(QEvent* event)
{
    // Drawn in the colours of the window's activation.
    if (event->type() == QEvent::WindowActivate || event->type() == QEvent::WindowDeactivate)
        update();
    return QWidget::event(event);
}

} // namespace velquarin
