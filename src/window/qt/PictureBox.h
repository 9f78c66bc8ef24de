#pragma once

#include <QLabel>

namespace velquarin {

// Picture1: the photograph filling its box, scaled smoothly wherever the box is
// not the image's own size (at densities other than 96 dpi), without a border;
// it takes the keyboard focus by tab or click, and shows it with a frame in
// the desktop's highlight colour along its edge. A label, so that screen
// readers announce it as an image.
class PictureBox : public QLabel {
    Q_OBJECT

public:
    explicit PictureBox(QImage photograph, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace velquarin
