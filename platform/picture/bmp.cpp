#include "platform/picture/bmp.h"

#include "platform/picture/bytes.h"
#include "platform/picture/pictureerrors.h"
#include "skin/errors.h"

#include <QBuffer>
#include <QImageReader>

#include <algorithm>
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

// The colour table (and, for a 40-byte header, the three masks before it) must lie in the file.
void checkColourTable(const LittleEndian &in, const DibHeader &h)
{
    const qint64 entrySize = h.headerSize == kCoreHeaderSize ? 3 : 4;
    qint64 start = kFileHeaderSize + h.headerSize;
    if (h.compression == BitFields && h.headerSize == kInfoHeaderSize)
        start += 12;
    qint64 colours = h.colorsUsed;
    if (h.bitCount <= 8) {
        const qint64 most = qint64(1) << h.bitCount;
        require(colours <= most);
        if (colours == 0)
            colours = most;
        // OS/2 files may end the table early; the pixels start where the file says.
        if (h.headerSize == kCoreHeaderSize)
            colours = std::min(colours, std::max<qint64>(0, (h.dataOffset - start) / entrySize));
    }
    require(in.has(start, colours * entrySize));
    require(h.dataOffset >= kFileHeaderSize + h.headerSize);
}

// Walks RLE data without decoding it: every run and literal must stay inside its row, deltas
// inside the picture, and the data must end with end-of-bitmap (or after the last row).
void checkRle(const LittleEndian &in, const DibHeader &h)
{
    const bool four = h.compression == Rle4;
    qint64 pos = h.dataOffset, x = 0, y = 0;
    while (in.has(pos, 2)) {
        const int count = in.u8(pos), code = in.u8(pos + 1);
        pos += 2;
        if (count > 0) {
            require(y < h.height && x + count <= h.width);
            x += count;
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
            bytes += bytes & 1;
            require(y < h.height && x + code <= h.width && in.has(pos, bytes));
            x += code;
            pos += bytes;
        }
    }
    require(y >= h.height);
}

void checkPixelData(const LittleEndian &in, const DibHeader &h)
{
    if (h.compression == Rle8 || h.compression == Rle4)
        checkRle(in, h);
    else
        require(in.has(h.dataOffset, picturebytes::dibStride(h.width, h.bitCount) * std::abs(h.height)));
}

QImage decode(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes); // shares the bytes, no copy
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "bmp");
    reader.setAutoTransform(false);
    return reader.read();
}

} // namespace

Picture loadBitmap(const QByteArray &bytes)
{
    const LittleEndian in(bytes);
    const DibHeader h = readHeader(in);
    require(h.planes == 1 && h.width >= 0 && h.height != std::numeric_limits<qint32>::min());
    require(bitCountFitsCompression(h));
    checkColourTable(in, h);
    const QSize size(int(h.width), int(std::abs(h.height)));
    if (size.isEmpty())
        return Picture{size, QImage()};
    require(qint64(size.width()) * size.height() <= kMaxBitmapPixels);
    checkPixelData(in, h);

    QImage image = decode(bytes);
    require(!image.isNull() && image.size() == size);
    // Windows blits a bitmap's pixels as they are; an alpha channel does not make it see-through.
    if (image.hasAlphaChannel())
        image = image.convertToFormat(QImage::Format_RGB32);
    return Picture{size, image};
}

} // namespace novu
