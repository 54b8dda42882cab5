// Dragging the preview elements, and the current panel that bounds a drag.
#include "unit1.h"

#include "editor/previewdrag.h"
#include "platform/picturebox.h"
#include "platform/shapebox.h"
#include "skin/numbers.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>

#include <algorithm>

namespace novu {

void TForm1::makePreviewDrag()
{
    // The engine takes the elements' mouse events and hands them to the three mouse handlers,
    // which drive it in turn.
    mDrag = new PreviewDrag([this]() -> QWidget * { return mCurrentPanel; },
                            [this](QWidget *element, int left, int top) { writeDragPosition(element, left, top); },
                            this);
    mDrag->setElementSize([this](QWidget *element) { return previewSize(element); });
    mDrag->setMouseSink([this](QWidget *element, PreviewDrag::MouseStep step, Qt::MouseButton button,
                               Qt::KeyboardModifiers shift, QPoint at) {
        guarded([&] {
            switch (step) {
            case PreviewDrag::MouseStep::Press:
                Image1MouseDown(element, button, shift, at.x(), at.y());
                break;
            case PreviewDrag::MouseStep::Move:
                Image1MouseMove(element, shift, at.x(), at.y());
                break;
            case PreviewDrag::MouseStep::Release:
                Image1MouseUp(element, button, shift, at.x(), at.y());
                break;
            }
        });
    });
    for (QWidget *element : std::initializer_list<QWidget *>{mTitleFrame, mLyricsFrame, mListName, mList})
        mDrag->addElement(element);
    for (PictureBox *image : mImageTable)
        mDrag->addElement(image);
}

QWidget *TForm1::previewElement(QObject *receiver) const
{
    for (QWidget *element : std::initializer_list<QWidget *>{mTitleFrame, mLyricsFrame, mListName, mList})
        if (receiver == element)
            return element;
    const auto image = std::find(mImageTable.begin(), mImageTable.end(), receiver);
    return image == mImageTable.end() ? nullptr : *image;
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
