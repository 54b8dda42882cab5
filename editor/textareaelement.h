#pragma once

#include "editor/textareadrawing.h"

#include <QAbstractScrollArea>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QWidget>

#include <type_traits>

namespace novu {

/// How a text-area element shows: its look drawn at its size in skin pixels, enlarged to the box
/// the preview gives it without smoothing, as the player would show it; around it the editing cue,
/// and the style's focus ring while it has the focus.
class TextAreaPainting
{
public:
    /// The look with its frame at the element's own origin, in skin pixels.
    void setLook(const TextAreaLook &look);
    const TextAreaLook &look() const { return mLook; }
    void paint(QWidget *element, QPaintDevice *device);

private:
    TextAreaLook mLook;
    QImage mDrawn; ///< the look at its skin size, made at the first paint after a change
    bool mStale = true;
};

/// A preview element of one of the Qt kinds (a label, a one-line edit, a multi-line edit, a plain
/// widget) that draws nothing of that kind's own: only the text area as the player draws it. It
/// keeps its kind's name, focus and text for the tests, the keyboard and accessibility.
template <class Base> class TextAreaElement : public Base
{
public:
    template <class... Args> explicit TextAreaElement(Args &&...args) : Base(std::forward<Args>(args)...)
    {
        this->setAttribute(Qt::WA_NoSystemBackground);
        this->setAutoFillBackground(false);
        if constexpr (std::is_base_of_v<QAbstractScrollArea, Base>) {
            this->setFrameShape(QFrame::NoFrame);
            this->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            this->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            this->viewport()->setAutoFillBackground(false);
            this->viewport()->setAttribute(Qt::WA_NoSystemBackground);
        }
    }

    void setLook(const TextAreaLook &look)
    {
        mPainting.setLook(look);
        if constexpr (std::is_base_of_v<QAbstractScrollArea, Base>)
            this->viewport()->update();
        this->update();
    }
    const TextAreaLook &look() const { return mPainting.look(); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        if constexpr (std::is_base_of_v<QAbstractScrollArea, Base>)
            mPainting.paint(this, this->viewport());
        else
            mPainting.paint(this, this);
    }

private:
    TextAreaPainting mPainting;
};

} // namespace novu
