#pragma once

#include "picture/picture.h"

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QString>

namespace novu::metafile {

// Both readers throw FormatError (bytereader.h) for content that is not a valid file of the kind.
Picture readEnhancedMetafile(const QByteArray &bytes);
Picture readWindowsMetafile(const QByteArray &bytes);

/// The image a picture of this size is drawn into: opaque white, at most MaxCanvasSide pixels a
/// side and MaxCanvasPixels in all (renderlimits.h; a larger picture is drawn scaled down, its
/// size stays the real one). Null for an empty size.
QImage makeCanvas(QSize size);

/// A length in units of 1/unitsPerInch inch as pixels at 96 dpi, rounded half up.
qint64 pixelsAt96Dpi(qint64 length, qint64 unitsPerInch);

/// A COLORREF (0x00bbggrr).
inline QColor colorRef(quint32 c)
{
    return QColor(int(c & 0xff), int((c >> 8) & 0xff), int((c >> 16) & 0xff));
}

/// Text of a font's 8-bit character set, in the code page GDI reads it in (codepages.h); a
/// symbol font's bytes as the characters of their values.
QString decodeAnsi(const QByteArray &bytes, quint8 charset);

} // namespace novu::metafile
