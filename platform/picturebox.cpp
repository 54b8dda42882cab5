#include "picturebox.h"

#include <QPainter>

#include <algorithm>

namespace novu {

namespace {

constexpr QSize EmptyBox{105, 105};

/// The picture's pixels in a form the painter copies without converting.
QImage drawingOf(const Picture &picture)
{
    if (picture.image.isNull())
        return {};
    if (picture.image.size() != picture.size) {
        // A metafile drawn at a capped size stays so: held at its own size, 19 of them would take
        // gigabytes. The capped rendering is scaled at each paint instead.
        return picture.image;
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
    showPicture(loadPictureFile(path)); // throws before anything changes
}

void PictureBox::showPicture(Picture picture)
{
    mPicture = std::move(picture);
    mDrawn = drawingOf(mPicture);
    updateOpaque();
    if (mPicture.size.width() > 0 && mPicture.size.height() > 0) {
        mNaturalSize = mPicture.size;
        resize(mNaturalSize * mZoom);
    }
    update();
    emit loaded();
}

void PictureBox::setLoading(bool loading)
{
    if (loading == mLoading)
        return;
    mLoading = loading;
    updateOpaque();
    update();
}

void PictureBox::updateOpaque()
{
    // A picture without see-through pixels covers its whole box: Qt then paints nothing beneath
    // it, which at a high zoom, with parts over parts, is most of the work of a drag step. The
    // loading veil is see-through.
    setAttribute(Qt::WA_OpaquePaintEvent, !mLoading && !mDrawn.isNull() && !mDrawn.hasAlphaChannel());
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
    QPainter painter(this);
    if (!mDrawn.isNull()) {
        // Enlarged pixels stay sharp; only a capped metafile, drawn smaller than its size, is smoothed.
        painter.setRenderHint(QPainter::SmoothPixmapTransform, mDrawn.size() != mPicture.size);
        painter.drawImage(QRect(QPoint(0, 0), mNaturalSize * mZoom), mDrawn);
    }
    if (mLoading) {
        // A grey veil, hatched, over the picture shown till now: the new one is on its way.
        painter.fillRect(rect(), QColor(128, 128, 128, 64));
        painter.fillRect(rect(), QBrush(QColor(96, 96, 96, 96), Qt::BDiagPattern));
    }
}

} // namespace novu
