// What Qt itself needs to show a window like Form1: a fixed-size top-level
// window with the same controls in the same places (two line edits, four
// labels and an empty label where the photograph goes), with the same texts
// and fonts, but without the photograph, an icon, window-manager hints or a
// drive lookup. The fields are filled at creation. It ends once the window is
// on the screen (see FirstFrame.h).
#include "FirstFrame.h"

#include "window/Form1Layout.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>

namespace {

QString toQString(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QWidget* makeControl(const velquarin::form1::Control& control, QWidget* window)
{
    using velquarin::form1::ControlKind;
    QWidget* widget = nullptr;
    if (control.kind == ControlKind::TextField)
        widget = new QLineEdit(QStringLiteral("1234567890"), window);
    else if (control.kind == ControlKind::Label)
        widget = new QLabel(toQString(control.text), window);
    else
        widget = new QLabel(window);
    if (control.kind != ControlKind::Picture) {
        QFont font(toQString(control.font.family));
        font.setPointSizeF(control.font.points);
        font.setBold(control.font.bold);
        widget->setFont(font);
    }
    return widget;
}

} // namespace

int main(int, char** argv)
{
    namespace form1 = velquarin::form1;
    int argc = 1;
    char* args[] = {argv[0], nullptr};
    QApplication app(argc, args);
    velquarin::bench::exitAfterFirstFrame();

    constexpr int dpi = 96;
    QWidget window;
    window.setWindowTitle(toQString(form1::caption));
    window.setFixedSize(form1::toPixels(form1::clientWidth, dpi), form1::toPixels(form1::clientHeight, dpi));
    for (const auto& control : form1::controls) {
        QWidget* widget = makeControl(control, &window);
        widget->setObjectName(toQString(control.name));
        widget->setGeometry(form1::toPixels(control.twips.left, dpi), form1::toPixels(control.twips.top, dpi),
            form1::toPixels(control.twips.width, dpi), form1::toPixels(control.twips.height, dpi));
    }
    window.show();
    return app.exec();
}
