#pragma once

// Mouse input the drag tests share: what the pointer path of the offscreen platform cannot
// produce, and letting go of the buttons a test left held.

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <QWidget>
#include <QWindow>

namespace novu::testing {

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

} // namespace novu::testing
