#include "window/qt/PictureBox.h"

#include <QPainter>
#include <QPen>
#include <QPixmap>

#include <utility>

namespace velquarin {

PictureBox::PictureBox(QImage photograph, QWidget* parent)
    : QLabel(parent)
{
    // Moved, so that the pixmap may take the image's pixels without a copy.
    setPixmap(QPixmap::fromImage(std::move(photograph)));
    // QLabel scales smoothly; at the image's own size it draws it unchanged.
    setScaledContents(true);
    setFocusPolicy(Qt::StrongFocus);
}

void PictureBox::paintEvent(QPaintEvent* event)
{
    QLabel::paintEvent(event);
    if (!hasFocus())
        return;
    // Drawn here rather than by the style: some styles draw the focus only
    // after keyboard use, or tint the whole box with it.
    QPainter painter(this);
    QPen pen(palette().color(QPalette::Highlight), 2);
    pen.setJoinStyle(Qt::MiterJoin);
    painter.setPen(pen);
    painter.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
}

} // namespace velquarin
