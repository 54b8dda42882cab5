#include "picture/metafile.h"

#include "picture/bytereader.h"
#include "picture/codepages.h"
#include "picture/metafilereaders.h"
#include "picture/pictureerrors.h"
#include "picture/renderlimits.h"
#include "skin/errors.h"

#include <algorithm>
#include <cmath>

namespace novu {

Picture loadEnhancedMetafile(const QByteArray &bytes)
{
    try {
        return metafile::readEnhancedMetafile(bytes);
    } catch (const metafile::FormatError &) {
        throw PictureError(pictureerrors::invalidEnhancedMetafile());
    }
}

Picture loadWindowsMetafile(const QByteArray &bytes)
{
    try {
        return metafile::readWindowsMetafile(bytes);
    } catch (const metafile::FormatError &) {
        throw PictureError(pictureerrors::invalidMetafile());
    }
}

namespace metafile {

QImage makeCanvas(QSize size)
{
    if (size.width() <= 0 || size.height() <= 0)
        return QImage();
    const double pixels = double(size.width()) * double(size.height());
    const double scale = std::min({1.0, double(MaxCanvasSide) / size.width(), double(MaxCanvasSide) / size.height(),
                                   std::sqrt(double(MaxCanvasPixels) / pixels)});
    const int width = std::max(1, int(std::lround(size.width() * scale)));
    const int height = std::max(1, int(std::lround(size.height() * scale)));
    QImage image(width, height, QImage::Format_RGB32);
    if (image.isNull())
        return image;
    image.fill(Qt::white);
    image.setDotsPerMeterX(3780); // 96 dpi, so font points and pixels agree with the screen's
    image.setDotsPerMeterY(3780);
    return image;
}

qint64 pixelsAt96Dpi(qint64 length, qint64 unitsPerInch)
{
    return (length * 96 * 2 + unitsPerInch) / (2 * unitsPerInch);
}

QString decodeAnsi(const QByteArray &bytes, quint8 charset)
{
    const int codePage = codePageOfCharset(charset);
    if (codePage != 0)
        return decodeCodePage(bytes, codePage);
    // A symbol font's bytes are its glyphs' own numbers: each stays the character of its value.
    QString text;
    text.reserve(bytes.size());
    for (char c : bytes)
        text.append(QChar(char16_t(quint8(c))));
    return text;
}

} // namespace metafile

} // namespace novu
