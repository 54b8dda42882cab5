/*
 * Keeps a dotted outline around one widget. setElement() moves the frame to the element's parent
 * and installs an event filter on the element; its move and resize events then lead to follow(),
 * which places and raises the frame.
 */
#include "focusframe.h"

#include <QEvent>
#include <QPainter>

namespace novu {

FocusFrame::FocusFrame(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FocusFrame"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    hide();
}

void FocusFrame::setElement(QWidget *element)
{
    if (mElement)
        mElement->removeEventFilter(this);
    mElement = element;
    if (!element) {
        hide();
        return;
    }
    // Reparenting hides a widget, hence the show() below.
    setParent(element->parentWidget());
    element->installEventFilter(this);
    follow();
    show();
}

bool FocusFrame::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == mElement && (event->type() == QEvent::Move || event->type() == QEvent::Resize))
        follow();
    return false;
}

void FocusFrame::follow()
{
    // One pixel outside the element, so an element of no size still shows where it is.
    setGeometry(mElement->geometry().adjusted(-1, -1, 1, 1));
    raise();
}

void FocusFrame::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QPen pen(palette().color(QPalette::Highlight));
    pen.setStyle(Qt::DotLine);
    painter.setPen(pen);
    // A one-pixel pen draws its right and bottom lines at x + width and y + height, so a 12 x 12
    // frame needs an 11 x 11 rectangle.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

} // namespace novu
