/*
 * Loads both metafile kinds and holds helpers for canvas size, 96 dpi units and text bytes. Each
 * loader hands the bytes to its reader and turns a FormatError into that kind's PictureError;
 * other exceptions pass through.
 */
#include "platform/picture/metafile.h"

#include "platform/picture/bytereader.h"
#include "platform/picture/metafilereaders.h"
#include "platform/picture/pictureerrors.h"
#include "skin/cp932.h"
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

namespace {
constexpr int kMaxCanvasSide = 4096;
}

QImage makeCanvas(QSize size)
{
    if (size.width() <= 0 || size.height() <= 0)
        return QImage();
    // One factor for both sides keeps the proportions and never enlarges: 8192 x 2048 gives 0.5,
    // so 4096 x 1024.
    const double scale = std::min({1.0, double(kMaxCanvasSide) / size.width(), double(kMaxCanvasSide) / size.height()});
    // A thin picture could round to 0 and give a null image: 10000 x 1 scales the height to 0.41,
    // raised to 1.
    const int width = std::max(1, int(std::lround(size.width() * scale)));
    const int height = std::max(1, int(std::lround(size.height() * scale)));
    QImage image(width, height, QImage::Format_RGB32);
    if (image.isNull())
        return image;
    image.fill(Qt::white);
    image.setDotsPerMeterX(3780);  // 96 dpi, so font points and pixels agree with the screen's
    image.setDotsPerMeterY(3780);
    return image;
}

qint64 pixelsAt96Dpi(qint64 length, qint64 unitsPerInch)
{
    // Adding half the divisor rounds non-negative lengths to the nearest pixel: 100 units at 1440
    // per inch give 20640 / 2880 = 7. unitsPerInch must not be 0.
    return (length * 96 * 2 + unitsPerInch) / (2 * unitsPerInch);
}

QString decodeAnsi(const QByteArray &bytes, quint8 charset)
{
    if (charset == 128)
        return cp932::decode(bytes);
    // Windows-1252's printable characters in 0x80-0x9f; the rest is Latin-1.
    static constexpr char16_t high[32] = {
        0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
    QString text;
    text.reserve(bytes.size());
    for (char c : bytes) {
        const auto b = quint8(c);
        // Charset 2 bypasses the table, so its byte 0x80 stays U+0080 instead of becoming U+20AC.
        text.append(charset != 2 && b >= 0x80 && b < 0xa0 ? QChar(high[b - 0x80]) : QChar(char16_t(b)));
    }
    return text;
}

} // namespace metafile

} // namespace novu
