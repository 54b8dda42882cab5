// Dragging the preview elements, and the current panel that bounds a drag.
#include "unit1.h"

#include "editor/previewdrag.h"
#include "platform/picturebox.h"
#include "platform/shapebox.h"
#include "skin/numbers.h"

#include <QContextMenuEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTabWidget>

#include <algorithm>

namespace novu {

void TForm1::makePreviewDrag()
{
    // The window's event filter feeds the engine through the three mouse handlers; the engine
    // serves no element of its own, so each event is handled once.
    mDrag = new PreviewDrag([this]() -> QWidget * { return mCurrentPanel; },
                            [this](QWidget *element, int left, int top) { writeDragPosition(element, left, top); },
                            this);
    mDrag->setElementSize([this](QWidget *element) { return previewSize(element); });
}

QWidget *TForm1::previewElement(QObject *receiver) const
{
    // The list field's mouse events arrive on its viewport.
    if (receiver == mList || receiver == mList->viewport())
        return mList;
    for (QWidget *element : std::initializer_list<QWidget *>{mTitleFrame, mLyricsFrame, mListName})
        if (receiver == element)
            return element;
    const auto image = std::find(mImageTable.begin(), mImageTable.end(), receiver);
    return image == mImageTable.end() ? nullptr : *image;
}

bool TForm1::previewEvent(QWidget *receiver, QWidget *element, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: // a double click's second press
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease:
        previewMouse(receiver, element, *static_cast<QMouseEvent *>(event));
        return true; // a preview takes no caret, text selection or drag-and-drop
    case QEvent::ContextMenu:
        // Any button drags; a menu opening on a right press would take the pointer mid-drag.
        return static_cast<QContextMenuEvent *>(event)->reason() == QContextMenuEvent::Mouse;
    case QEvent::Hide:
        // Only a tab change hides a preview element, and with it the pointer grab of its drag.
        mDrag->cancel();
        return false;
    default:
        return false;
    }
}

void TForm1::previewMouse(QWidget *receiver, QWidget *element, const QMouseEvent &event)
{
    // In the element's own coordinates, taken where it stands now: after a step has moved it, the
    // next event counts from its new place.
    const QPoint local = event.position().toPoint();
    const QPoint at = receiver == element ? local : receiver->mapTo(element, local);
    const Qt::KeyboardModifiers shift = event.modifiers();
    guarded([&] {
        switch (event.type()) {
        case QEvent::MouseMove:
            // A move with no button held means the release went elsewhere: it ends the drag as
            // that release would have.
            if (event.buttons() == Qt::NoButton)
                Image1MouseUp(element, Qt::NoButton, shift, at.x(), at.y());
            else
                Image1MouseMove(element, shift, at.x(), at.y());
            break;
        case QEvent::MouseButtonRelease:
            Image1MouseUp(element, event.button(), shift, at.x(), at.y());
            break;
        default:
            Image1MouseDown(element, event.button(), shift, at.x(), at.y());
            break;
        }
    });
}

void TForm1::Image1MouseDown(QObject *Sender, Qt::MouseButton, Qt::KeyboardModifiers, int X, int Y)
{
    // Any button starts a drag: Qt grabs the pointer for the pressed element on every button.
    if (QWidget *element = previewElement(Sender))
        mDrag->press(element, QPoint(X, Y));
}

void TForm1::Image1MouseMove(QObject *Sender, Qt::KeyboardModifiers, int X, int Y)
{
    if (QWidget *element = previewElement(Sender))
        mDrag->move(element, QPoint(X, Y));
}

void TForm1::Image1MouseUp(QObject *Sender, Qt::MouseButton, Qt::KeyboardModifiers, int, int)
{
    mDrag->release(previewElement(Sender));
}

void TForm1::writeDragPosition(QWidget *element, int left, int top)
{
    // Each write runs the field's change handler, which sets the same place again.
    for (int v = SkinProject::FirstLayoutValue; v <= SkinProject::ValueCount; ++v) {
        const LayoutTarget target = layoutTarget(v);
        if (target.element == element && target.property == LayoutTarget::Left)
            mProject.setValue(v, IntegerToText(left));
        if (target.element == element && target.property == LayoutTarget::Top)
            mProject.setValue(v, IntegerToText(top));
    }
    const auto image = std::find(mImageTable.begin(), mImageTable.end(), element);
    if (image == mImageTable.end())
        return;
    const int n = static_cast<int>(image - mImageTable.begin()) + 1;
    mProject.setCoord(2 * n - 1, IntegerToText(left));
    mProject.setCoord(2 * n, IntegerToText(top));
}

QFrame *TForm1::panelOfShowingTab() const
{
    QWidget *showing = mPageControl->currentWidget();
    for (std::size_t i = 0; i < mSheets.size(); ++i)
        if (showing == mSheets[i])
            return mPanels[i];
    return nullptr;
}

void TForm1::PageControl1Change(QObject *)
{
    // With no tab showing the current panel stays as it was.
    if (QFrame *panel = panelOfShowingTab())
        mCurrentPanel = panel;
}

} // namespace novu
