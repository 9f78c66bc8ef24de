#include "window/qt/Form1.h"

#include "platform/SystemFailure.h"
#include "window/FieldToolTip.h"
#include "window/Form1Layout.h"
#include "window/qt/EmbeddedImages.h"
#include "window/qt/PictureBox.h"
#include "window/qt/TitleBar.h"
#include "window/qt/X11FrameExtents.h"
#include "window/qt/X11FreeArea.h"
#include "window/qt/X11WindowHints.h"
#include "window/qt/X11WindowState.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QScreen>
#include <QStyle>
#include <QWindow>

#include <chrono>
#include <exception>
#include <limits>
#include <optional>
#include <utility>

namespace velquarin {
namespace {

QColor toQColor(form1::Rgb rgb)
{
    return QColor(rgb.red, rgb.green, rgb.blue);
}

QString toQString(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Asked for by name. Where the Windows font is missing, fontconfig's stand-in
// for it is used (DejaVu Sans on Debian); naming a second family would cost
// another font match at start-up.
QFont toQFont(const form1::Font& font)
{
    QFont result(toQString(font.family));
    result.setPointSizeF(font.points);
    result.setBold(font.bold);
    return result;
}

int dotsPerInch(const QWidget& widget)
{
    const QScreen* screen = widget.screen() ? widget.screen() : QGuiApplication::primaryScreen();
    return screen ? qRound(screen->logicalDotsPerInch()) : 96;
}

QLineEdit* makeTextField(const form1::Control& control, QWidget* form)
{
    auto* field = new QLineEdit(toQString(control.text), form);
    field->setFont(toQFont(control.font));
    field->setMaxLength(std::numeric_limits<int>::max());
    field->setToolTip(QString::fromStdString(form1::fieldToolTip(control, std::nullopt)));
    return field;
}

QLabel* makeLabel(const form1::Control& control, QWidget* form)
{
    auto* label = new QLabel(toQString(control.text), form);
    label->setFont(toQFont(control.font));
    label->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    label->setFocusPolicy(Qt::NoFocus);
    label->setAutoFillBackground(true);
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window, toQColor(form1::background));
    palette.setColor(QPalette::WindowText, toQColor(form1::labelColour));
    label->setPalette(palette);
    return label;
}

QWidget* makeControl(const form1::Control& control, QWidget* form)
{
    switch (control.kind) {
    case form1::ControlKind::TextField:
        return makeTextField(control, form);
    case form1::ControlKind::Label:
        return makeLabel(control, form);
    case form1::ControlKind::Picture:
        return new PictureBox(productPhotograph(), form);
    }
    return nullptr;
}

QLineEdit& fieldOf(const QWidget& form, const form1::Control& control)
{
    return *form.findChild<QLineEdit*>(toQString(control.name));
}

// The whole text of the field, and its tooltip naming the drive and the number.
void showSerial(const QWidget& form, const form1::Control& control, SerialValue serial)
{
    QLineEdit& field = fieldOf(form, control);
    field.setText(QString::fromStdString(serialText(serial)));
    field.setToolTip(QString::fromStdString(form1::fieldToolTip(control, serial)));
}

// A fixed frame with a title bar and a close box; no frame at all where the
// window draws its title bar itself (Qt drops the frameless flag when a button
// is asked for). On X11 a plain window, not a dialog: Qt makes a dialog without
// a parent transient for its own unmapped leader window, and GNOME's window
// manager lists such a dialog in the taskbar whatever its state says.
Qt::WindowFlags frameFlags()
{
    if (TitleBar::wanted())
        return Qt::Dialog | Qt::FramelessWindowHint;
    return Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
        | Qt::WindowCloseButtonHint;
}

constexpr Qt::WindowStates notNormal = Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen;

// Window managers leave maximised within milliseconds of being asked; one that
// still holds the window so after this never will. It tells nothing when it
// ignores the request, so only a second look can see that.
constexpr std::chrono::milliseconds maximiseLeftWithin{300};

} // namespace

Form1::Form1(SerialLookup lookup, QWidget* parent)
    : QWidget(parent, frameFlags())
    , lookup_(std::move(lookup))
{
    // Answered while the controls are made.
    prepareX11WindowHints();
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(toQString(form1::caption));

    const int dpi = dotsPerInch(*this);
    const QSize client(form1::toPixels(form1::clientWidth, dpi), form1::toPixels(form1::clientHeight, dpi));
    // The client area lies below a title bar of the window's own.
    int top = 0;
    if (TitleBar::wanted()) {
        auto* titleBar = new TitleBar(this);
        titleBar->setGeometry(0, 0, client.width(), titleBar->sizeHint().height());
        top = titleBar->height();
    }
    setFixedSize(client.grownBy(QMargins(0, top, 0, 0)));

    QWidget* previous = nullptr;
    for (const auto& control : form1::controls) {
        QWidget* widget = makeControl(control, this);
        widget->setObjectName(toQString(control.name));
        widget->setAccessibleName(toQString(control.accessibleName));
        const form1::Rect place = form1::toPixels(control.twips, dpi);
        widget->setGeometry(place.left, top + place.top, place.width, place.height);
        // The table lists the focusable controls first, in tab order.
        if (widget->focusPolicy() != Qt::NoFocus) {
            if (previous)
                setTabOrder(previous, widget);
            previous = widget;
        }
    }
    fieldOf(*this, form1::text1).setFocus();

    connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, &Form1::onFocusWindowChanged);
    maximiseKept_.setSingleShot(true);
    maximiseKept_.setInterval(maximiseLeftWithin);
    connect(&maximiseKept_, &QTimer::timeout, this, &Form1::withdrawWhereMaximiseKept);
}

void Form1::placeInTheMiddle(QMargins frame)
{
    // The primary monitor, as Windows centres a form on it. The window's own
    // screen is only the one under the place it was made at, the top left
    // corner of the desktop.
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr)
        return;
    const QRect area = freeAreaLeftByDocks(*screen).value_or(screen->availableGeometry());
    const QRect whole = QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size().grownBy(frame), area);
    setGeometry(whole.marginsRemoved(frame));
}

// Asks the window manager to take the window out of the states it holds it in,
// and looks again a moment later for a maximise it keeps.
bool Form1::leaveWindowManagerStates()
{
    if (withdrawn_ || !leaveX11WindowManagerStates(*this))
        return false;
    maximiseKept_.start();
    return true;
}

void Form1::withdrawWhereMaximiseKept()
{
    if (withdrawn_ || !isVisible())
        return;
    // Only a maximise that left the window at its own size: a tiling window
    // manager (i3 from 4.24) marks the tile the user chose as maximised.
    const bool maximised = isX11WindowMaximised(*this) && hasX11WindowSize(*this, minimumSize());
    // Hidden, the window is withdrawn (ICCCM 4.1.4); it is shown again once
    // the window manager says that it has let go of it, as ICCCM has it do.
    if (maximised && mayWithdraw_) {
        withdrawn_ = true;
        hide();
    }
    mayWithdraw_ = !maximised;
}

// Taken in as a new window, it is placed as when first shown, and looked at
// again a moment later, as after a request to leave maximised.
void Form1::showAgain()
{
    withdrawn_ = false;
    placedWithoutFrame_ = !frameTold_;
    placeInTheMiddle(frameTold_.value_or(QMargins()));
    paintWhenExposed_ = true;
    show();
    maximiseKept_.start();
}

bool Form1::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::Show:
        // Before every mapping, since the frame depends on the hints; the
        // first runs the handler, so the window appears with the numbers.
        applyX11WindowHints(*this);
        // Resize steps counted from the window's own size: at 144 dpi Qt asks
        // for steps of 2 px, and metacity and kwin_x11 would round 615 px.
        setBaseSize(minimumSize());
        if (activation_.recordShowing()) {
            setX11WindowGround(*this, toQColor(form1::background));
            const std::optional<QMargins> frame = frameExtentsBeforeMapping(*this);
            placedWithoutFrame_ = !frame;
            placeInTheMiddle(frame.value_or(QMargins()));
            cursorAtMapping_.holdBeforeMapping();
            if (!failed_)
                activate();
        }
        break;
    case QEvent::Resize:
        // Back to the fixed size. Full-screen or maximised, the window asks to
        // leave the state instead: a size set meanwhile would become the one
        // to return to. An old notice of a size the window has again is left.
        if (size() != minimumSize() && !leaveWindowManagerStates() && !hasX11WindowSize(*this, minimumSize())
            && !resizeX11Window(*this, minimumSize()))
            resize(minimumSize());
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

void Form1::changeEvent(QEvent* event)
{
    // Window managers may offer these whatever the hints say; kept out of the
    // taskbar, a minimised window could not be found again.
    if (event->type() == QEvent::WindowStateChange && (windowState() & notNormal))
        setWindowState(windowState() & ~notNormal);
    QWidget::changeEvent(event);
}

bool Form1::nativeEvent(const QByteArray& eventType, void* message, qintptr* result)
{
    // Shaded, or maximised along one axis, the window keeps its size, and Qt
    // tells nothing of it. Withdrawn, it is mapped again once the window
    // manager has let go of it.
    if (isX11WindowStateChange(eventType, message, *this)) {
        if (withdrawn_ && isX11WindowWithdrawn(*this))
            showAgain();
        else
            leaveWindowManagerStates();
    }
    // Shown again in a frame of another depth (awesome), what Qt puts into
    // the window as it handles the Expose stays off the screen: the X server
    // shows the window's ground. Painted once more after that, it shows.
    if (paintWhenExposed_ && isX11Exposure(eventType, message, *this)) {
        paintWhenExposed_ = false;
        QMetaObject::invokeMethod(this, [this] { update(); }, Qt::QueuedConnection);
    }
    // A window manager that tells the size of its frame only as it takes the
    // window in (kwin_x11, awesome, fluxbox 1.3.5): the whole window is placed
    // in the middle again at once.
    if (const std::optional<QMargins> frame = frameExtentsTold(eventType, message, *this)) {
        if (placedWithoutFrame_) {
            placedWithoutFrame_ = false;
            placeInTheMiddle(*frame);
        }
        // herbstluftwm keeps a forced size in the frame alone and tells only
        // of the new frame: asked for the window's own size, it gives it back.
        if (frameTold_ && *frameTold_ != *frame)
            resizeX11Window(*this, minimumSize());
        frameTold_ = frame;
    }
    return QWidget::nativeEvent(eventType, message, result);
}

void Form1::paintEvent(QPaintEvent*)
{
    // The ground is painted rather than set in the palette, so that the text
    // fields keep the desktop's own colours.
    QPainter painter(this);
    painter.fillRect(rect(), toQColor(form1::background));
}

void Form1::onFocusWindowChanged(QWindow* focusWindow)
{
    if (activation_.focusMoved(focusWindow, windowHandle()) && !failed_)
        activate();
}

// The Activate handler: the whole lookup first, then Text1, then Text2.
void Form1::activate()
{
    try {
        const SerialPair serials = lookup_();
        showSerial(*this, form1::text1, serials.c);
        showSerial(*this, form1::text2, serials.d);
    } catch (...) {
        fail(numberedFailure(std::current_exception()).what());
    }
}

void Form1::fail(const std::string& message)
{
    failed_ = true;
    emit activateFailed(QString::fromStdString(message));
}

} // namespace velquarin
