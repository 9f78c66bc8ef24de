#pragma once

#include <QStyle>
#include <QWidget>

class QStyleOptionTitleBar;

namespace velquarin {

// The title bar a window draws itself where the window system leaves the frame
// to the program and Qt's own would offer more than closing: natively on
// Wayland, where Qt draws minimise, maximise and close buttons whatever the
// window's flags say. It shows the window's caption and a close box, as the
// desktop's style draws an inner window's title bar; dragging it moves the
// window, the close box closes it. It never takes the keyboard focus.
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
