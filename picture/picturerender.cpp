#include "picture/picturerender.h"

#include <QPainter>

namespace novu {

void drawPicture(QPainter &painter, const Picture &picture, QPoint origin)
{
    if (picture.image.isNull())
        return;
    // A huge metafile is rendered at a capped size; it is shown scaled up to its real size.
    const bool scaled = picture.image.size() != picture.size;
    const bool smooth = painter.testRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, scaled);
    painter.drawImage(QRect(origin, picture.size), picture.image);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
}

QImage renderPicture(const Picture &picture)
{
    if (picture.image.isNull() || picture.size.isEmpty()
        || qint64(picture.size.width()) * picture.size.height() > MaxRenderPixels)
        return QImage();
    QImage image(picture.size, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return QImage(); // no memory for it
    image.fill(Qt::transparent);
    QPainter painter(&image);
    drawPicture(painter, picture);
    return image;
}

} // namespace novu
