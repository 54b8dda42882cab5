#include "picturebox.h"

#include "picture/picturerender.h"

#include <QPainter>

#include <algorithm>

namespace novu {

namespace {

constexpr QSize EmptyBox{105, 105};

/// The picture's pixels at its own size, in a form the painter copies without converting: a huge
/// metafile's capped rendering is scaled up to the picture's size here, once, not at every paint.
QImage drawingOf(const Picture &picture)
{
    if (picture.image.isNull())
        return {};
    if (picture.image.size() != picture.size) {
        // Too large to hold at its own size: the capped rendering is scaled at each paint instead.
        const QImage scaled = renderPicture(picture);
        return scaled.isNull() ? picture.image : scaled;
    }
    const QImage::Format format = picture.image.format();
    if (format == QImage::Format_RGB32 || format == QImage::Format_ARGB32_Premultiplied)
        return picture.image;
    return picture.image.convertToFormat(picture.image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                                         : QImage::Format_RGB32);
}

} // namespace

PictureBox::PictureBox(QWidget *parent) : QWidget(parent), mNaturalSize(EmptyBox)
{
    // The panel shows through wherever the picture draws nothing (or there is no picture).
    setAttribute(Qt::WA_NoSystemBackground);
    resize(EmptyBox);
}

void PictureBox::loadFromFile(const QString &path)
{
    Picture picture = loadPictureFile(path); // throws before anything changes
    mPicture = std::move(picture);
    mDrawn = drawingOf(mPicture);
    // A picture without see-through pixels covers its whole box: Qt then paints nothing beneath
    // it, which at a high zoom, with parts over parts, is most of the work of a drag step.
    setAttribute(Qt::WA_OpaquePaintEvent, !mDrawn.isNull() && !mDrawn.hasAlphaChannel());
    if (mPicture.size.width() > 0 && mPicture.size.height() > 0) {
        mNaturalSize = mPicture.size;
        resize(mNaturalSize * mZoom);
    }
    update();
    emit loaded();
}

bool PictureBox::hasPicture() const
{
    return mPicture.size.isValid();
}

void PictureBox::setZoom(int factor)
{
    factor = std::max(factor, 1);
    if (factor == mZoom)
        return;
    mZoom = factor;
    resize(mNaturalSize * mZoom);
    update();
}

void PictureBox::paintEvent(QPaintEvent *)
{
    if (mDrawn.isNull())
        return;
    QPainter painter(this);
    // Enlarged pixels stay sharp; only a capped metafile, drawn smaller than its size, is smoothed.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, mDrawn.size() != mPicture.size);
    painter.drawImage(QRect(QPoint(0, 0), mNaturalSize * mZoom), mDrawn);
}

} // namespace novu
