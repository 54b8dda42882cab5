#include "textareaelement.h"

#include <QStyle>
#include <QStyleOptionFocusRect>

namespace novu {

namespace {

/// Above this many skin pixels a look is drawn straight at the zoom instead of through an image of
/// its size: a frame may be typed millions of pixels wide.
constexpr qint64 MaxDrawnPixels = qint64(4096) * 4096;

/// The editing cue: the player draws no outline, so it is a thin grey dash, visible on light and
/// dark bodies alike.
const QColor CueColour(128, 128, 128);

} // namespace

void TextAreaPainting::setLook(const TextAreaLook &look)
{
    mLook = look;
    mStale = true;
}

void TextAreaPainting::paint(QWidget *element, QPaintDevice *device)
{
    const QSize skin = mLook.frame.size();
    QPainter painter(device);
    const QRect box(QPoint(0, 0), element->size());
    if (skin.width() > 0 && skin.height() > 0) {
        if (qint64(skin.width()) * skin.height() <= MaxDrawnPixels) {
            if (mStale || mDrawn.size() != skin) {
                mDrawn = QImage(skin, QImage::Format_ARGB32_Premultiplied);
                mDrawn.fill(Qt::transparent);
                QPainter drawing(&mDrawn);
                drawTextArea(drawing, {QRect(QPoint(0, 0), skin), mLook.sample, mLook.font, mLook.colour});
                mStale = false;
            }
            painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
            painter.drawImage(box, mDrawn);
        } else {
            painter.save();
            painter.scale(double(box.width()) / skin.width(), double(box.height()) / skin.height());
            drawTextArea(painter, {QRect(QPoint(0, 0), skin), mLook.sample, mLook.font, mLook.colour});
            painter.restore();
        }
    }
    drawEditingCue(painter, box, CueColour);
    if (element->hasFocus()) {
        QStyleOptionFocusRect option;
        option.initFrom(element);
        option.rect = box;
        element->style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, element);
    }
}

} // namespace novu
