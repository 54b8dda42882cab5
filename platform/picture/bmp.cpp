#include "platform/picture/bmp.h"

#include "platform/picture/bytes.h"
#include "platform/picture/pictureerrors.h"
#include "skin/errors.h"

#include <QBuffer>
#include <QImageReader>

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <limits>

namespace novu {
namespace {

using picturebytes::LittleEndian;

constexpr qint64 kFileHeaderSize = 14;
constexpr qint64 kCoreHeaderSize = 12;
constexpr qint64 kInfoHeaderSize = 40;
constexpr qint64 kOs2HeaderSize = 64;

enum Compression : quint32 { Rgb = 0, Rle8 = 1, Rle4 = 2, BitFields = 3 };

struct DibHeader
{
    qint64 dataOffset = 0;
    qint64 headerSize = 0;
    qint64 width = 0;
    qint64 height = 0; // negative: rows stored top-down
    quint16 planes = 0;
    quint16 bitCount = 0;
    quint32 compression = Rgb;
    quint32 colorsUsed = 0;
};

[[noreturn]] void invalid() { throw PictureError(pictureerrors::invalidBitmap()); }

void require(bool condition)
{
    if (!condition)
        invalid();
}

bool knownHeaderSize(qint64 size)
{
    switch (size) {
    case kCoreHeaderSize: case kInfoHeaderSize: case 52: case 56: case kOs2HeaderSize: case 108: case 124:
        return true;
    default:
        return false;
    }
}

DibHeader readHeader(const LittleEndian &in)
{
    require(in.has(0, kFileHeaderSize + 4) && in.u8(0) == 'B' && in.u8(1) == 'M');
    DibHeader h;
    h.dataOffset = in.u32(10);
    h.headerSize = in.u32(kFileHeaderSize);
    require(knownHeaderSize(h.headerSize) && in.has(kFileHeaderSize, h.headerSize));
    const qint64 at = kFileHeaderSize;
    if (h.headerSize == kCoreHeaderSize) {
        h.width = in.u16(at + 4);
        h.height = in.u16(at + 6);
        h.planes = in.u16(at + 8);
        h.bitCount = in.u16(at + 10);
        return h;
    }
    h.width = in.i32(at + 4);
    h.height = in.i32(at + 8);
    h.planes = in.u16(at + 12);
    h.bitCount = in.u16(at + 14);
    h.compression = in.u32(at + 16);
    h.colorsUsed = in.u32(at + 32);
    return h;
}

// Which bit counts each compression allows, as Windows displays them. Embedded JPEG and PNG are
// only for printers on Windows, and the OS/2 header's own compressions (Huffman, RLE24) not at all.
bool bitCountFitsCompression(const DibHeader &h)
{
    const int bits = h.bitCount;
    switch (h.compression) {
    case Rgb:
        if (h.headerSize == kCoreHeaderSize)
            return bits == 1 || bits == 4 || bits == 8 || bits == 24;
        return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
    case Rle8:
        return bits == 8 && h.height > 0;
    case Rle4:
        return bits == 4 && h.height > 0;
    case BitFields:
        return h.headerSize != kOs2HeaderSize && (bits == 16 || bits == 32);
    default:
        return false;
    }
}

// The colour table follows the header, and for a 40-byte header with BITFIELDS the three masks.
qint64 colourTableStart(const DibHeader &h)
{
    qint64 start = kFileHeaderSize + h.headerSize;
    if (h.compression == BitFields && h.headerSize == kInfoHeaderSize)
        start += 12;
    return start;
}

// The colour table must lie in the file, before the pixels: a table that runs into them (as in
// OS/2 files that end it early) would make the decoder start the pixels late and miss the last.
void checkColourTable(const LittleEndian &in, const DibHeader &h)
{
    const qint64 entrySize = h.headerSize == kCoreHeaderSize ? 3 : 4;
    const qint64 start = colourTableStart(h);
    const qint64 colours = picturebytes::dibColourCount(h.bitCount, h.colorsUsed);
    require(colours >= 0 && in.has(start, colours * entrySize) && h.dataOffset >= start + colours * entrySize);
}

// Writes RLE pixels into an indexed picture (bottom-up rows, as the data counts them).
class RlePainter
{
public:
    explicit RlePainter(QImage *image) : mImage(image) {}
    void put(qint64 x, qint64 y, int index)
    {
        if (mImage)
            mImage->scanLine(int(mImage->height() - 1 - y))[x] = uchar(index);
    }

private:
    QImage *mImage;
};

// Walks RLE data, checking that every run and literal stays inside its row, deltas inside the
// picture, and that the data ends with end-of-bitmap (or after the last row); paints the pixels
// when given one. Pixels that deltas skip keep colour 0.
void walkRle(const LittleEndian &in, const DibHeader &h, QImage *image)
{
    const bool four = h.compression == Rle4;
    RlePainter paint(image);
    qint64 pos = h.dataOffset, x = 0, y = 0;
    while (in.has(pos, 2)) {
        const int count = in.u8(pos), code = in.u8(pos + 1);
        pos += 2;
        if (count > 0) {
            require(y < h.height && x + count <= h.width);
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
            require(y < h.height && x + code <= h.width && in.has(pos, bytes + (bytes & 1)));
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
QImage decodeRle(const LittleEndian &in, const DibHeader &h, QSize size)
{
    QImage image(size, QImage::Format_Indexed8);
    require(!image.isNull());
    image.fill(0);
    const qint64 start = colourTableStart(h);
    const qint64 colours = picturebytes::dibColourCount(h.bitCount, h.colorsUsed);
    QList<QRgb> table(256, qRgb(0, 0, 0)); // indices beyond the table show black
    for (qint64 i = 0; i < colours; ++i)
        table[i] = qRgb(in.u8(start + 4 * i + 2), in.u8(start + 4 * i + 1), in.u8(start + 4 * i));
    image.setColorTable(table);
    walkRle(in, h, &image);
    return image;
}

// One colour channel of a BITFIELDS pixel, scaled from its mask's width to 8 bits.
class Channel
{
public:
    explicit Channel(quint32 mask) : mMask(mask), mShift(mask ? std::countr_zero(mask) : 0), mMax(mask >> mShift) {}
    int of(quint32 pixel) const
    {
        return mMax ? int((quint64((pixel & mMask) >> mShift) * 255 + mMax / 2) / mMax) : 0;
    }

private:
    quint32 mMask;
    int mShift;
    quint32 mMax;
};

// Pixels with colour masks are decoded here: Qt's decoder gets masks wider than 8 bits, or of
// unusual widths, wrong, and shifts 5-bit channels without filling the low bits (white turns grey).
// The masks follow the 40-byte header or sit at the same place inside the longer ones; 16-bit
// pixels without BITFIELDS use the default 5-5-5.
bool hasColourMasks(const DibHeader &h)
{
    return h.compression == BitFields || (h.compression == Rgb && h.bitCount == 16);
}

QImage decodeMasked(const LittleEndian &in, const DibHeader &h, QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    require(!image.isNull());
    const bool given = h.compression == BitFields;
    const Channel red(given ? in.u32(54) : 0x7C00), green(given ? in.u32(58) : 0x03E0), blue(given ? in.u32(62) : 0x1F);
    const qint64 stride = picturebytes::dibStride(h.width, h.bitCount);
    const int bytesPerPixel = h.bitCount / 8;
    for (int y = 0; y < size.height(); ++y) {
        const qint64 row = h.dataOffset + stride * (h.height > 0 ? size.height() - 1 - y : y);
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            const qint64 at = row + qint64(x) * bytesPerPixel;
            const quint32 pixel = bytesPerPixel == 2 ? in.u16(at) : in.u32(at);
            line[x] = qRgb(red.of(pixel), green.of(pixel), blue.of(pixel));
        }
    }
    return image;
}

QImage decode(QIODevice &device)
{
    QImageReader reader(&device, "bmp");
    reader.setAutoTransform(false);
    return reader.read();
}

// Checks the bitmap whose first bytes `in` sees, then decodes it from `source` (at its start).
Picture checkAndDecode(const LittleEndian &in, QIODevice &source)
{
    const DibHeader h = readHeader(in);
    require(h.planes == 1 && h.width >= 0 && h.height != std::numeric_limits<qint32>::min());
    require(bitCountFitsCompression(h));
    checkColourTable(in, h);
    const QSize size(int(h.width), int(std::abs(h.height)));
    if (size.isEmpty())
        return Picture{size, QImage()};
    require(qint64(size.width()) * size.height() <= kMaxBitmapPixels);
    const bool rle = h.compression == Rle8 || h.compression == Rle4;
    if (rle) // checked before the picture is allocated
        walkRle(in, h, nullptr);
    else // a truncated file is refused, not shown with rows missing
        require(in.has(h.dataOffset, picturebytes::dibStride(h.width, h.bitCount) * size.height()));
    QImage image = rle ? decodeRle(in, h, size)
        : hasColourMasks(h) ? decodeMasked(in, h, size)
                            : decode(source);
    require(!image.isNull() && image.size() == size);
    // Windows blits a bitmap's pixels as they are; an alpha channel does not make it see-through.
    if (image.hasAlphaChannel())
        image = image.convertToFormat(QImage::Format_RGB32);
    return Picture{size, image};
}

// Headers, masks and the largest colour table all lie within this many bytes of the start.
constexpr qint64 kHeadBytes = 4096;

bool decodedHere(const QByteArray &head)
{
    const LittleEndian in(head);
    if (in.u32(kFileHeaderSize) == kCoreHeaderSize)
        return false;
    const quint32 compression = in.u32(kFileHeaderSize + 16);
    const int bits = in.u16(kFileHeaderSize + 14);
    return compression == Rle8 || compression == Rle4 || compression == BitFields || bits == 16;
}

} // namespace

Picture loadBitmap(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes); // shares the bytes, no copy
    buffer.open(QIODevice::ReadOnly);
    return checkAndDecode(LittleEndian(bytes), buffer);
}

Picture loadBitmap(QIODevice &file)
{
    const qint64 size = file.size();
    const QByteArray head = file.read(kHeadBytes);
    if (head.size() == size || decodedHere(head)) // pixels we decode ourselves are read whole
        return loadBitmap(head + file.readAll());
    if (!file.seek(0))
        invalid();
    return checkAndDecode(LittleEndian(head, size), file);
}

} // namespace novu
