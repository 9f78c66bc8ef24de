#pragma once

#include <QStyle>
#include <QWidget>

class QStyleOptionTitleBar;

namespace velquarin {

// The title bar a window draws itself natively on Wayland, where Qt's own
// offers minimise and maximise whatever the window's flags say: the caption
// and a close box, as the style draws an inner window's title bar. Dragging it
// moves the window; it never takes the keyboard focus.
class TitleBar : public QWidget {
    Q_OBJECT

public:
    explicit TitleBar(QWidget* window);

    // As wide as the window; as high as the style draws a title bar.
    QSize sizeHint() const override;

    // True where a window is to draw its own title bar, on a frameless window.
    static bool wanted();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;

private:
    QStyleOptionTitleBar option() const;
    QStyle::SubControl partAt(QPoint point) const;

    bool closeHeld_ = false;
};

} // namespace velquarin
