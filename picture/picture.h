#pragma once

#include <QImage>
#include <QSize>

namespace novu {

/// A loaded picture: its size at 96 pixels per inch, and its pixels drawn at that size (for a huge
/// metafile, at a capped size that the viewer scales up).
struct Picture
{
    QSize size;
    QImage image;
};

} // namespace novu
