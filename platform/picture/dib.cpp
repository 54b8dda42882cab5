#include "platform/picture/dib.h"

#include <QImageReader>
#include <QList>

#include <bit>
#include <limits>

namespace novu::dib {
namespace {

void require(bool condition)
{
    if (!condition)
        picturebytes::fail();
}

bool knownHeaderSize(qint64 size)
{
    switch (size) {
    case CoreHeaderSize:
    case InfoHeaderSize:
    case 52:
    case 56:
    case Os2HeaderSize:
    case 108:
    case 124: return true;
    default: return false;
    }
}

// Which bit counts each compression allows, as Windows displays them. Embedded JPEG and PNG are
// only for printers on Windows, and the OS/2 header's own compressions (Huffman, RLE24) not at all.
bool bitCountFitsCompression(const Header &h)
{
    const int bits = h.bitCount;
    switch (h.compression) {
    case Rgb:
        if (h.size == CoreHeaderSize)
            return bits == 1 || bits == 4 || bits == 8 || bits == 24;
        return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
    case Rle8: return bits == 8 && h.height > 0;
    case Rle4: return bits == 4 && h.height > 0;
    case BitFields: return h.size != Os2HeaderSize && (bits == 16 || bits == 32);
    default: return false;
    }
}

QList<QRgb> colourTable(const Header &h, const ByteReader &info)
{
    const qint64 start = h.colourTableOffset();
    const qint64 colours = h.colourCount();
    QList<QRgb> table(256, qRgb(0, 0, 0)); // indices beyond the table show black
    for (qint64 i = 0; i < colours && i < table.size() && info.has(start + 4 * i, 4); ++i)
        table[i] = qRgb(info.u8(start + 4 * i + 2), info.u8(start + 4 * i + 1), info.u8(start + 4 * i));
    return table;
}

// Writes RLE pixels into an indexed picture (bottom-up rows, as the data counts them).
class RlePainter
{
public:
    explicit RlePainter(QImage *image) : mImage(image) { }
    void put(qint64 x, qint64 y, int index)
    {
        if (mImage && x < mImage->width())
            mImage->scanLine(int(mImage->height() - 1 - y))[x] = uchar(index);
    }

private:
    QImage *mImage;
};

// Walks RLE data, checking that every run and literal stays inside its row, deltas inside the
// picture, and that the data ends with end-of-bitmap (or after the last row); paints the pixels
// when given one. Pixels that deltas skip keep colour 0. Writers such as ImageMagick run the
// codes over the row's padding too: Windows drops the pixels past the width, and so do we.
void walkRle(const ByteReader &in, const Header &h, QImage *image)
{
    const bool four = h.compression == Rle4;
    const qint64 rowEnd = four ? h.stride() * 2 : h.stride();
    RlePainter paint(image);
    qint64 pos = 0, x = 0, y = 0;
    while (in.has(pos, 2)) {
        const int count = in.u8(pos), code = in.u8(pos + 1);
        pos += 2;
        if (count > 0) {
            require(y < h.height && x + count <= rowEnd);
            for (int i = 0; i < count; ++i, ++x)
                paint.put(x, y, four ? ((i & 1) ? code & 0x0F : code >> 4) : code);
        } else if (code == 0) {
            x = 0;
            ++y;
            require(y <= h.height);
        } else if (code == 1) {
            return;
        } else if (code == 2) {
            require(in.has(pos, 2));
            x += in.u8(pos);
            y += in.u8(pos + 1);
            pos += 2;
            require(x <= h.width && y <= h.height);
        } else {
            qint64 bytes = four ? (code + 1) / 2 : code;
            require(y < h.height && x + code <= rowEnd && in.has(pos, bytes + (bytes & 1)));
            for (int i = 0; i < code; ++i, ++x) {
                const int byte = in.u8(pos + (four ? i / 2 : i));
                paint.put(x, y, four ? ((i & 1) ? byte & 0x0F : byte >> 4) : byte);
            }
            pos += bytes + (bytes & 1);
        }
    }
    require(y >= h.height);
}

// RLE is decoded here rather than by Qt, whose decoder leaves skipped pixels uninitialised.
QImage decodeRle(const Header &h, const ByteReader &info, const ByteReader &pixels)
{
    walkRle(pixels, h, nullptr); // checked before the picture is allocated
    QImage image(int(h.width), int(h.rows()), QImage::Format_Indexed8);
    require(!image.isNull());
    image.fill(0);
    image.setColorTable(colourTable(h, info));
    walkRle(pixels, h, &image);
    return image;
}

// One colour channel of a BITFIELDS pixel, scaled from its mask's width to 8 bits.
class Channel
{
public:
    explicit Channel(quint32 mask) : mMask(mask), mShift(mask ? std::countr_zero(mask) : 0), mMax(mask >> mShift) { }
    int of(quint32 pixel) const { return mMax ? int((quint64((pixel & mMask) >> mShift) * 255 + mMax / 2) / mMax) : 0; }

private:
    quint32 mMask;
    int mShift;
    quint32 mMax;
};

// Pixels with colour masks are decoded here: Qt's decoder gets masks wider than 8 bits, or of
// unusual widths, wrong, and shifts 5-bit channels without filling the low bits (white turns grey).
QImage decodeMasked(const Header &h, const ByteReader &info, const ByteReader &pixels)
{
    const qint64 stride = h.stride();
    pixels.need(0, stride * h.rows());
    QImage image(int(h.width), int(h.rows()), QImage::Format_RGB32);
    require(!image.isNull());
    const bool given = h.compression == BitFields;
    const qint64 masks = InfoHeaderSize;
    const Channel red(given ? info.u32(masks) : 0x7C00), green(given ? info.u32(masks + 4) : 0x03E0),
        blue(given ? info.u32(masks + 8) : 0x1F);
    const int bytesPerPixel = h.bitCount / 8;
    for (int y = 0; y < image.height(); ++y) {
        const qint64 row = stride * (h.height > 0 ? image.height() - 1 - y : y);
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const qint64 at = row + qint64(x) * bytesPerPixel;
            const quint32 pixel = bytesPerPixel == 2 ? pixels.u16(at) : pixels.u32(at);
            line[x] = qRgb(red.of(pixel), green.of(pixel), blue.of(pixel));
        }
    }
    return image;
}

} // namespace

qint64 colourCount(qint64 bitCount, qint64 coloursUsed)
{
    if (bitCount > 8)
        return coloursUsed;
    const qint64 most = qint64(1) << bitCount;
    if (coloursUsed > most)
        return -1;
    return coloursUsed == 0 ? most : coloursUsed;
}

Header readHeader(const ByteReader &info)
{
    Header h;
    h.size = info.u32(0);
    require(knownHeaderSize(h.size) && info.has(0, h.size));
    if (h.size == CoreHeaderSize) {
        h.width = info.u16(4);
        h.height = info.u16(6);
        h.planes = info.u16(8);
        h.bitCount = info.u16(10);
        return h;
    }
    h.width = info.i32(4);
    h.height = info.i32(8);
    h.planes = info.u16(12);
    h.bitCount = info.u16(14);
    h.compression = info.u32(16);
    h.coloursUsed = info.u32(32);
    require(info.has(0, h.size + h.masksSize()));
    return h;
}

void checkShown(const Header &h)
{
    require(h.planes == 1 && h.width >= 0 && h.height != std::numeric_limits<qint32>::min());
    require(bitCountFitsCompression(h) && h.colourCount() >= 0);
}

QImage decodePixels(const Header &h, const ByteReader &info, const ByteReader &pixels)
{
    return h.isRle() ? decodeRle(h, info, pixels) : decodeMasked(h, info, pixels);
}

QImage decodeWithQt(QIODevice &bitmapFile)
{
    QImageReader reader(&bitmapFile, "bmp");
    reader.setAutoTransform(false);
    return reader.read();
}

QImage shownImage(QImage image, QSize size)
{
    if (image.isNull() || image.size() != size)
        return QImage();
    if (image.hasAlphaChannel())
        image = image.convertToFormat(QImage::Format_RGB32);
    return image;
}

} // namespace novu::dib
