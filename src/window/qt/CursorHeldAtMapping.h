#pragma once

#include <QObject>

class QWidget;

namespace velquarin {

// Where the pointer lies over a field as the window maps, the window wears the
// field's cursor until the pointer leaves it: under metacity's compositor a
// cursor changed just after mapping lost the window's first frame.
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
