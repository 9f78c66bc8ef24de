#pragma once

#include "drives/SerialValue.h"
#include "window/qt/ActivationRule.h"
#include "window/qt/CursorHeldAtMapping.h"

#include <QMargins>
#include <QTimer>
#include <QWidget>

#include <optional>

class QWindow;

namespace velquarin {

// The program's only window: the serial numbers of drives C and D in Text1 and
// Text2, beside the product photograph and four lines of branding. Its
// Activate handler runs the lookup and fills both fields. When first shown,
// the window places itself in the middle of the primary screen's available
// area, the whole window with its frame where the window manager says how wide
// that is, before mapping or as it takes the window in; it keeps its fixed
// size and its normal state whatever the window manager does to it.
class Form1 : public QWidget {
    Q_OBJECT

public:
    explicit Form1(SerialLookup lookup, QWidget* parent = nullptr);

signals:
    // The Activate handler failed: message is numberedFailure's "Error N:
    // description". The fields keep what they held, and the handler does not
    // run again.
    void activateFailed(const QString& message);

protected:
    bool event(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool nativeEvent(const QByteArray& eventType, void* message, qintptr* result) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void placeInTheMiddle(QMargins frame);
    bool leaveWindowManagerStates();
    void withdrawWhereMaximiseKept();
    void showAgain();
    void onFocusWindowChanged(QWindow* focusWindow);
    void activate();
    void fail(const std::string& message);

    SerialLookup lookup_;
    ActivationRule activation_;
    CursorHeldAtMapping cursorAtMapping_{*this};
    bool failed_ = false;
    // Placed as if it had no frame: the window manager did not tell its size
    // before mapping.
    bool placedWithoutFrame_ = false;
    // The frame the window manager last told it draws, once it has told one.
    std::optional<QMargins> frameTold_;
    // A window manager that keeps the window maximised when asked to leave
    // that state (awesome 4.3) lets go of it once it is withdrawn, and takes it
    // in again as a new window, in its normal state.
    QTimer maximiseKept_;
    bool withdrawn_ = false;
    // Withdrawn again only once a look after it was shown again found it out
    // of maximised: a window manager may maximise every window it takes in.
    bool mayWithdraw_ = true;
    bool paintWhenExposed_ = false;
};

} // namespace velquarin
