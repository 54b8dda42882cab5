#pragma once

// Mouse input the drag tests share: a pointer driven through a window as a real mouse is, what
// the pointer path of the offscreen platform cannot produce, and letting go of held buttons.

#include <QApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <ostream>

namespace novu::testing {

/// A mouse button by name, for tables of cases.
struct MouseButtonCase
{
    const char *name;
    Qt::MouseButton button;
};

inline void PrintTo(const MouseButtonCase &c, std::ostream *os)
{
    *os << c.name;
}

inline constexpr MouseButtonCase EveryMouseButton[] = {
    {"left", Qt::LeftButton}, {"right", Qt::RightButton}, {"middle", Qt::MiddleButton}};

/// Sends a mouse event straight to a receiver, buttons as given (a move that does not move, a
/// double click's press, a move with no button held).
inline void sendMouse(QWidget *receiver, QEvent::Type type, QPoint point, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, QPointF(point), QPointF(receiver->mapToGlobal(point)),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, {});
    QApplication::sendEvent(receiver, &event);
}

/// The test library remembers held buttons across tests: lets go of all of them.
inline void releaseHeldButtons(QWindow *window, QPoint at)
{
    for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton})
        if (QTestPrivate::qtestMouseButtons.testFlag(button))
            QTest::mouseRelease(window, button, {}, at);
}

/// The mouse over one top-level window: presses, moves and releases go through the window system
/// path, so Qt's own pointer grab decides who receives them.
class Pointer
{
public:
    explicit Pointer(QWidget *window) : mWindow(window) { }

    /// Lets go of every button still held; a test's tear-down calls it.
    void letGo()
    {
        if (mWindow && mWindow->windowHandle())
            releaseHeldButtons(mWindow->windowHandle(), mAt);
    }

    /// Where the pointer is, in the window's coordinates.
    QPoint at() const { return mAt; }

    void moveTo(QWidget *widget, QPoint point) { moveToWindowPoint(widget->mapTo(mWindow, point)); }
    void moveToWindowPoint(QPoint point)
    {
        mAt = point;
        if (mHeld == Qt::NoModifier)
            QTest::mouseMove(mWindow->windowHandle(), mAt);
        else
            QTest::mouseEvent(QTest::MouseMove, mWindow->windowHandle(), Qt::NoButton, mHeld, mAt);
    }
    /// Keys held through the moves that follow (Alt drags a preview element without snapping).
    void hold(Qt::KeyboardModifiers keys) { mHeld = keys; }
    void moveBy(QPoint delta) { moveToWindowPoint(mAt + delta); }

    void pressOn(QWidget *widget, QPoint point, Qt::MouseButton button = Qt::LeftButton)
    {
        mAt = widget->mapTo(mWindow, point);
        QTest::mousePress(mWindow->windowHandle(), button, {}, mAt);
    }
    void release(Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mouseRelease(mWindow->windowHandle(), button, {}, mAt);
    }
    void releaseAt(QPoint windowPoint, Qt::MouseButton button = Qt::LeftButton)
    {
        mAt = windowPoint;
        release(button);
    }
    void click(QWidget *widget, QPoint point, Qt::MouseButton button = Qt::LeftButton)
    {
        pressOn(widget, point, button);
        release(button);
    }
    /// Press, one move by delta, release: the whole of a short drag.
    void drag(QWidget *widget, QPoint grab, QPoint delta)
    {
        pressOn(widget, grab);
        moveBy(delta);
        release();
    }

private:
    QPointer<QWidget> mWindow;
    QPoint mAt;
    Qt::KeyboardModifiers mHeld;
};

} // namespace novu::testing
