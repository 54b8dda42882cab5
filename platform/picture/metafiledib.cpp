#include "platform/picture/metafiledib.h"

#include "platform/picture/bmp.h"
#include "platform/picture/bytes.h"
#include "skin/errors.h"

#include <algorithm>

namespace novu::metafile {

namespace {

constexpr quint32 kRgb = 0, kRle8 = 1, kRle4 = 2, kBitfields = 3, kJpeg = 4, kPng = 5;
// Beyond this a bitmap inside a picture is absurd; it keeps memory bounded (4 bytes a pixel).
constexpr qint64 kMaxPixels = 16 * 1024 * 1024;
constexpr qint64 kMaxSide = 32768;

struct DibHeader
{
    qint64 headerSize = 0;
    qint64 width = 0;
    qint64 height = 0;
    quint32 bitCount = 0;
    quint32 compression = kRgb;
    qint64 colourTableBytes = 0;  // masks and colour table after the header
    qint64 masksBytes = 0;        // of which bit-field masks
    qint64 entrySize = 4;
};

DibHeader readHeader(const ByteReader &info, quint32 usage)
{
    DibHeader h;
    h.headerSize = info.u32(0);
    quint32 planes = 0;
    qint64 entrySize = 4;
    qint64 coloursUsed = 0;
    if (h.headerSize == 12) {
        h.width = info.u16(4);
        h.height = info.i16(6);
        planes = info.u16(8);
        h.bitCount = info.u16(10);
        entrySize = 3;
    } else if (h.headerSize == 40 || h.headerSize == 52 || h.headerSize == 56 || h.headerSize == 108
               || h.headerSize == 124) {
        h.width = info.i32(4);
        h.height = info.i32(8);
        planes = info.u16(12);
        h.bitCount = info.u16(14);
        h.compression = info.u32(16);
        coloursUsed = info.u32(32);
    } else {
        fail();
    }
    if (usage == 1)
        entrySize = 2;
    if (planes != 1 || h.width <= 0 || h.height == 0 || h.width > kMaxSide || qAbs(h.height) > kMaxSide
        || h.width * qAbs(h.height) > kMaxPixels)
        fail();
    switch (h.bitCount) {
    case 1: case 4: case 8: case 16: case 24: case 32: break;
    case 0: if (h.compression != kJpeg && h.compression != kPng) fail(); break;
    default: fail();
    }
    if ((h.compression == kRle8 && h.bitCount != 8) || (h.compression == kRle4 && h.bitCount != 4)
        || (h.compression == kBitfields && h.bitCount != 16 && h.bitCount != 32) || h.compression > kPng)
        fail();
    if ((h.compression == kRle8 || h.compression == kRle4) && h.height < 0)
        fail();
    if (h.bitCount <= 8 && h.bitCount > 0) {
        const qint64 colours = picturebytes::dibColourCount(h.bitCount, coloursUsed);
        if (colours < 0)
            fail();
        h.colourTableBytes = colours * entrySize;
    } else {
        h.colourTableBytes = coloursUsed * entrySize;
        if (coloursUsed > 65536)
            fail();
    }
    if (h.compression == kBitfields && h.headerSize == 40)
        h.masksBytes = 12;
    h.colourTableBytes += h.masksBytes;
    h.entrySize = entrySize;
    info.need(0, h.headerSize + h.masksBytes);
    return h;
}

void checkBits(const DibHeader &h, const ByteReader &bits)
{
    if (h.compression == kRgb || h.compression == kBitfields) {
        bits.need(0, picturebytes::dibStride(h.width, h.bitCount) * qAbs(h.height));
    } else if (bits.size() < 2) {
        fail();  // not even an end-of-bitmap code
    }
}

QByteArray syntheticBmp(const DibHeader &h, const ByteReader &info, const ByteReader &bits)
{
    // A file header in front of the DIB makes it a bitmap file, RLE included. Writers often store
    // fewer colours than the header implies: the missing ones are black.
    const qint64 infoBytes = h.headerSize + h.colourTableBytes;
    const qint64 total = 14 + infoBytes + bits.size();
    QByteArray bmp;
    bmp.reserve(total);
    auto put32 = [&bmp](quint32 v) {
        for (int i = 0; i < 4; ++i)
            bmp.append(char((v >> (8 * i)) & 0xff));
    };
    bmp.append("BM", 2);
    put32(quint32(total));
    put32(0);
    put32(quint32(14 + infoBytes));
    const qint64 present = std::min(infoBytes, info.size());
    bmp.append(info.data(), present);
    bmp.append(QByteArray(infoBytes - present, '\0'));
    bmp.append(bits.data(), bits.size());
    return bmp;
}

} // namespace

Dib decodeDib(const ByteReader &info, const ByteReader &bits, quint32 usage)
{
    const DibHeader h = readHeader(info, usage);
    Dib dib;
    dib.bottomUp = h.height > 0;
    if (usage == 1)
        return dib;
    if (h.compression == kJpeg || h.compression == kPng) {
        dib.image = QImage::fromData(QByteArrayView(bits.data(), bits.size()), h.compression == kJpeg ? "jpeg" : "png");
        dib.bottomUp = false;
        return dib;
    }
    checkBits(h, bits);
    // Decoded as the same bitmap on its own would be, so it draws alike inside a metafile.
    try {
        dib.image = loadBitmap(syntheticBmp(h, info, bits)).image;
    } catch (const PictureError &) {
        // A bitmap the loader refuses is left undrawn; the metafile around it still loads.
    }
    return dib;
}

Dib decodePackedDib(const ByteReader &packed, quint32 usage)
{
    const DibHeader h = readHeader(packed, usage);
    qint64 infoBytes = h.headerSize + h.colourTableBytes;
    if (h.compression == kRgb && h.bitCount <= 8 && h.bitCount > 0) {
        // Writers often store fewer colours than the header implies; the pixels then start
        // right after the colours that are there.
        const qint64 bitsBytes = picturebytes::dibStride(h.width, h.bitCount) * qAbs(h.height);
        const qint64 room = packed.size() - h.headerSize - bitsBytes;
        if (room < h.colourTableBytes && room >= h.entrySize)
            infoBytes = h.headerSize + room / h.entrySize * h.entrySize;
    }
    packed.need(0, infoBytes);
    return decodeDib(packed.sub(0, infoBytes), packed.sub(infoBytes, packed.size() - infoBytes), usage);
}

QImage decodeBitmap16(const ByteReader &bitmap, QRgb zero, QRgb one)
{
    const qint64 width = bitmap.i16(2), height = bitmap.i16(4), rowBytes = bitmap.i16(6);
    const quint32 planes = bitmap.u8(8), bitCount = bitmap.u8(9);
    // Writers disagree about this old form (some store fewer rows than they state), so a
    // bitmap that does not add up is left undrawn rather than refused.
    if (width <= 0 || height <= 0 || planes != 1 || rowBytes * 8 < width * bitCount
        || !bitmap.has(10, rowBytes * height) || (bitCount != 1 && bitCount != 24 && bitCount != 32))
        return QImage();
    QImage image(int(width), int(height), QImage::Format_RGB32);
    for (qint64 y = 0; y < height; ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(int(y)));
        const qint64 row = 10 + y * rowBytes;
        for (qint64 x = 0; x < width; ++x) {
            if (bitCount == 1) {
                line[x] = (bitmap.u8(row + x / 8) >> (7 - x % 8)) & 1 ? one : zero;
            } else {
                const qint64 at = row + x * (bitCount / 8);
                line[x] = qRgb(bitmap.u8(at + 2), bitmap.u8(at + 1), bitmap.u8(at));
            }
        }
    }
    return image;
}

} // namespace novu::metafile
