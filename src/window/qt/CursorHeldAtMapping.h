#pragma once

#include <QObject>

class QWidget;

namespace velquarin {

// Keeps the pointer's shape from changing just after the window maps. Where
// the pointer lies over a control with a cursor of its own (a text field's
// I-beam) as the window is about to map, the window takes that cursor itself,
// so that nothing changes as the pointer enters the control, and gives it back
// when the pointer leaves the control. Under metacity's compositor on a
// display that draws the pointer itself (Xvfb), a cursor changed a moment
// after mapping lost the window's first frame: black but for Text1.
class CursorHeldAtMapping : public QObject {
public:
    explicit CursorHeldAtMapping(QWidget& window);

    // Called before the window is mapped, with its place set.
    void holdBeforeMapping();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget& window_;
    QWidget* control_ = nullptr;
};

} // namespace velquarin
