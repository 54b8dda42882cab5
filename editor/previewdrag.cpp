#include "editor/previewdrag.h"

#include "editor/previewguides.h"
#include "editor/previewzoom.h"

#include <QAbstractScrollArea>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QWidget>

#include <algorithm>

namespace novu {

PreviewDrag::PreviewDrag(PanelSource currentPanel, MouseSink mouseSink, QObject *parent)
    : QObject(parent), mCurrentPanel(std::move(currentPanel)), mMouseSink(std::move(mouseSink))
{
    if (qGuiApp)
        connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, &PreviewDrag::applicationStateChanged);
}

void PreviewDrag::setElementSize(SizeSource elementSize)
{
    mElementSize = std::move(elementSize);
}

void PreviewDrag::setGeometry(Geometry geometry)
{
    mGeometry = std::move(geometry);
}

void PreviewDrag::addElement(QWidget *element)
{
    addReceiver(element, element);
    // A text box's mouse events arrive on its viewport, not on the box.
    if (auto *area = qobject_cast<QAbstractScrollArea *>(element))
        addReceiver(area->viewport(), element);
}

void PreviewDrag::addReceiver(QWidget *receiver, QWidget *element)
{
    mReceivers[receiver] = element;
    receiver->installEventFilter(this);
    connect(receiver, &QObject::destroyed, this, &PreviewDrag::forget, Qt::UniqueConnection);
}

void PreviewDrag::press(QWidget *element, QPoint origin)
{
    mDragActive = true;
    mMoved = false;
    mDragOrigin = origin;
    mPressed = element;
    watchWindowOf(element);
}

std::optional<QPoint> PreviewDrag::move(QWidget *element, QPoint position)
{
    if (!mDragActive || !element)
        return std::nullopt;
    mMoved = true;
    // The pointer moves in view pixels; the element by whole skin pixels, to the nearest.
    PreviewZoom zoom;
    zoom.setFactor(mGeometry.zoom ? mGeometry.zoom() : 1);
    return placeBy(element, zoom.skinOffset(position - mDragOrigin));
}

std::optional<QPoint> PreviewDrag::placeBy(QWidget *element, QPoint offset) const
{
    QWidget *panel = mCurrentPanel ? mCurrentPanel() : nullptr;
    if (!panel)
        return std::nullopt;
    const QRect box = boxOf(element);
    const QRect stage = mGeometry.stage ? mGeometry.stage() : QRect(QPoint(0, 0), panel->size());
    return holdToStage(qint64(box.x()) + offset.x(), qint64(box.y()) + offset.y(), box.size(), stage);
}

bool PreviewDrag::release(QWidget *element)
{
    const bool click = mDragActive && !mMoved && element && element == mPressed;
    cancel();
    return click;
}

void PreviewDrag::cancel()
{
    const bool wasActive = mDragActive;
    mDragActive = false;
    mPressed = nullptr;
    if (wasActive)
        emit ended();
}

bool PreviewDrag::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == mWatchedWindow
        && (event->type() == QEvent::WindowBlocked || event->type() == QEvent::WindowDeactivate))
        cancel();
    const auto found = mReceivers.find(watched);
    if (found == mReceivers.end())
        return false;
    QWidget *element = found->second;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease:
        handleMouse(static_cast<QWidget *>(watched), element, static_cast<QMouseEvent *>(event));
        return true; // a preview takes no text selection, caret placing or drag-and-drop
    case QEvent::ContextMenu:
        // The right button drags; a menu popping up on its press would take the pointer mid-drag.
        return static_cast<QContextMenuEvent *>(event)->reason() == QContextMenuEvent::Mouse;
    case QEvent::Hide:
        if (element == mPressed)
            cancel();
        return false;
    default: return false;
    }
}

void PreviewDrag::handleMouse(QWidget *receiver, QWidget *element, QMouseEvent *event)
{
    // Taken at delivery, relative to the receiver where it stands now: after a step has moved the
    // element, the next event counts from its new place.
    const QPoint local = event->position().toPoint();
    const QPoint point = receiver == element ? local : receiver->mapTo(element, local);
    MouseStep step = MouseStep::Release;
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)
        step = MouseStep::Press; // a double click's second press is a press
    else if (event->type() == QEvent::MouseMove && event->buttons() != Qt::NoButton)
        step = MouseStep::Move;
    if (mMouseSink)
        mMouseSink(element, step, event->button(), event->modifiers(), point);
}

void PreviewDrag::watchWindowOf(QWidget *element)
{
    QWidget *window = element->window();
    if (window == mWatchedWindow)
        return;
    if (mWatchedWindow && !mReceivers.contains(mWatchedWindow))
        mWatchedWindow->removeEventFilter(this);
    mWatchedWindow = window;
    // An element that is its own window keeps the filter it was given as an element.
    if (!mReceivers.contains(window))
        window->installEventFilter(this);
}

void PreviewDrag::applicationStateChanged(Qt::ApplicationState state)
{
    if (state != Qt::ApplicationActive)
        cancel();
}

void PreviewDrag::forget(QObject *object)
{
    std::erase_if(mReceivers, [object](const auto &entry) { return entry.first == object || entry.second == object; });
}

QRect PreviewDrag::boxOf(QWidget *element) const
{
    if (mGeometry.box)
        return mGeometry.box(element);
    return {element->pos(), mElementSize ? mElementSize(element) : element->size()};
}

} // namespace novu
