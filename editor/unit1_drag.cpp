// Dragging the preview elements, nudging the current one with the arrow keys, and the current
// panel that bounds both.
//
// One step of a drag, from the mouse to the screen:
//   1. PreviewDrag's event filter takes the element's mouse event and hands it to Image1MouseMove;
//   2. Image1MouseMove asks PreviewDrag for the element's new place, held inside the current
//      panel (PreviewDrag moves nothing itself);
//   3. placeElement writes that place into the project as the element's x and y texts, once;
//   4. the project's change shows each text in its field and runs the field's change handling,
//      which moves the element there.
// A whole drag, press to release, is one step of the undo history. A nudge writes the same way,
// the place shifted by the arrow key instead of the pointer.
#include "unit1.h"

#include "editor/focusframe.h"
#include "editor/previewdrag.h"
#include "platform/picturebox.h"
#include "skin/numbers.h"

#include <QFrame>
#include <QKeyEvent>
#include <QTabWidget>

#include <algorithm>

namespace novu {

void TForm1::makePreviewDrag()
{
    // The engine takes the elements' mouse events and hands them to the three mouse handlers,
    // which drive it in turn.
    auto mouse = [this](QWidget *element, PreviewDrag::MouseStep step, Qt::MouseButton button,
                        Qt::KeyboardModifiers shift, QPoint at) {
        guarded([&] {
            switch (step) {
            case PreviewDrag::MouseStep::Press: Image1MouseDown(element, button, shift, at.x(), at.y()); break;
            case PreviewDrag::MouseStep::Move: Image1MouseMove(element, shift, at.x(), at.y()); break;
            case PreviewDrag::MouseStep::Release: Image1MouseUp(element, button, shift, at.x(), at.y()); break;
            }
        });
    };
    mDrag = new PreviewDrag([this]() -> QWidget * { return mCurrentPanel; }, mouse, this);
    mDrag->setElementSize([this](QWidget *element) { return previewSize(element); });
    for (QWidget *element : mTextAreas)
        mDrag->addElement(element);
    for (PictureBox *image : mImageTable)
        mDrag->addElement(image);

    // A click on an element gives its panel the focus: the arrow keys then move the element.
    for (QFrame *panel : mPanels)
        panel->installEventFilter(this);
    mFocusFrame = new FocusFrame(mPanels[0]);
}

QWidget *TForm1::previewElement(QObject *receiver) const
{
    for (QWidget *element : mTextAreas)
        if (receiver == element)
            return element;
    const auto image = std::find(mImageTable.begin(), mImageTable.end(), receiver);
    return image == mImageTable.end() ? nullptr : *image;
}

void TForm1::Image1MouseDown(QObject *Sender, Qt::MouseButton, Qt::KeyboardModifiers, int X, int Y)
{
    // Any button starts a drag: Qt grabs the pointer for the pressed element on every button.
    QWidget *element = previewElement(Sender);
    if (!element)
        return;
    mHistory.endMerging(); // a new drag is a step of its own
    mDrag->press(element, QPoint(X, Y));
}

void TForm1::Image1MouseMove(QObject *Sender, Qt::KeyboardModifiers, int X, int Y)
{
    QWidget *element = previewElement(Sender);
    if (!element)
        return;
    if (const std::optional<QPoint> place = mDrag->move(element, QPoint(X, Y))) {
        EditHistory::Step step(mHistory, EditHistory::Merge::Drag, element);
        placeElement(element, *place);
    }
}

void TForm1::Image1MouseUp(QObject *Sender, Qt::MouseButton, Qt::KeyboardModifiers, int, int)
{
    QWidget *element = previewElement(Sender);
    if (mDrag->release(element))
        makeCurrent(element);
}

void TForm1::makeCurrent(QWidget *element)
{
    // The previews take the focus by click only: they have no place in the tab order.
    element->parentWidget()->setFocus(Qt::MouseFocusReason);
    mCurrentElement = element;
    mFocusFrame->setElement(element);
}

bool TForm1::isPanel(const QObject *object) const
{
    return std::find(mPanels.begin(), mPanels.end(), object) != mPanels.end();
}

bool TForm1::nudgeKey(QObject *panel, QKeyEvent *key)
{
    if (!isPanel(panel) || !mCurrentElement || mCurrentElement->parentWidget() != panel)
        return false;
    const Qt::KeyboardModifiers shift = key->modifiers() & ~Qt::KeypadModifier;
    if (shift != Qt::NoModifier && shift != Qt::ShiftModifier)
        return false;
    const int step = shift == Qt::ShiftModifier ? 10 : 1;
    QPoint offset;
    switch (key->key()) {
    case Qt::Key_Left: offset = {-step, 0}; break;
    case Qt::Key_Right: offset = {step, 0}; break;
    case Qt::Key_Up: offset = {0, -step}; break;
    case Qt::Key_Down: offset = {0, step}; break;
    default: return false;
    }
    guarded([&] {
        // Held inside the panel as a drag is; presses in a row on one element are one step.
        if (const std::optional<QPoint> place = mDrag->placeBy(mCurrentElement, offset)) {
            EditHistory::Step burst(mHistory, EditHistory::Merge::Nudge, mCurrentElement);
            placeElement(mCurrentElement, *place);
        }
    });
    return true;
}

void TForm1::panelLostFocus(QObject *panel, Qt::FocusReason reason)
{
    // The window going inactive (a report box, another program) keeps the current element.
    if (!isPanel(panel) || reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
        return;
    mCurrentElement = nullptr;
    mFocusFrame->setElement(nullptr);
}

TForm1::PlaceTexts TForm1::placeTextsOf(const QWidget *element) const
{
    const auto image = std::find(mImageTable.begin(), mImageTable.end(), element);
    if (image != mImageTable.end()) {
        const int n = static_cast<int>(image - mImageTable.begin()) + 1;
        return {SkinProject::Change::Coord, 2 * n - 1, 2 * n};
    }
    PlaceTexts texts{SkinProject::Change::Value, 0, 0};
    for (const LayoutValueRow &row : LayoutValueRows) {
        if (this->element(row.area) != element)
            continue;
        if (row.property == AreaProperty::Left)
            texts.x = number(row.value);
        if (row.property == AreaProperty::Top)
            texts.y = number(row.value);
    }
    return texts;
}

void TForm1::placeElement(QWidget *element, QPoint place)
{
    const PlaceTexts texts = placeTextsOf(element);
    mProject.setText(texts.kind, texts.x, IntegerToText(place.x()));
    mProject.setText(texts.kind, texts.y, IntegerToText(place.y()));
    // A text the project holds already changes nothing, so an element that stands elsewhere than
    // its texts say (every element may, until its fields first change) is put there directly.
    if (element->pos() != place)
        element->move(place);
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
