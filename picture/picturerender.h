#pragma once

#include "picture/picture.h"

#include <QImage>
#include <QPoint>

class QPainter;

namespace novu {

/// Draws a picture as the window's preview shows it, its top left corner at origin: its pixels at
/// the picture's size, a huge metafile's capped rendering scaled up smoothly to that size. Draws
/// nothing for a picture without pixels.
void drawPicture(QPainter &painter, const Picture &picture, QPoint origin = QPoint());

/// The most pixels renderPicture() draws into (256 MB of them): a metafile may state any size, and
/// its drawing at that size must not take all the memory there is.
inline constexpr qint64 MaxRenderPixels = qint64(1) << 26;

/// The picture as drawPicture() draws it, in an image of the picture's size that stays
/// see-through wherever the picture draws nothing (premultiplied ARGB). A null image when the
/// picture has no pixels, an empty size or more than MaxRenderPixels.
QImage renderPicture(const Picture &picture);

} // namespace novu
