#include "picture/dib.h"

#include <QList>
#include <QtEndian>

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>
#include <vector>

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

// Indices beyond the table, or beyond what of it the data holds, show black.
QList<QRgb> colourTable(const Header &h, const ByteReader &info, qsizetype entries = 256)
{
    const qint64 start = h.colourTableOffset(), entry = h.colourEntrySize();
    const qint64 colours = h.colourCount();
    QList<QRgb> table(entries, qRgb(0, 0, 0));
    for (qint64 i = 0; i < colours && i < table.size() && info.has(start + entry * i, 3); ++i)
        table[i] = qRgb(info.u8(start + entry * i + 2), info.u8(start + entry * i + 1), info.u8(start + entry * i));
    return table;
}

// RLE is decoded here rather than by Qt, whose decoder leaves skipped pixels uninitialised. One
// pass checks and paints: every run and literal must stay inside its row, deltas inside the
// picture, and the data must end with end-of-bitmap (or after the last row). Pixels that deltas
// skip keep colour 0. Writers such as ImageMagick run the codes over the row's padding too:
// Windows drops the pixels past the width, and so do we.
// Without `bits` the data is only checked.
void walkRle(const Header &h, const ByteReader &pixels, uchar *bits, qsizetype bytesPerLine)
{
    const qint64 width = h.width, height = h.rows();
    // Rows are counted from the bottom; the pixels of row y up to the width, the rest dropped.
    const auto row = [&](qint64 y) { return bits + (height - 1 - y) * bytesPerLine; };
    const auto shown = [width](qint64 x, qint64 count) { return std::clamp<qint64>(width - x, 0, count); };
    const bool four = h.compression == Rle4;
    const qint64 rowEnd = four ? h.stride() * 2 : h.stride();
    const auto *in = reinterpret_cast<const uchar *>(pixels.data());
    const auto *const end = in + pixels.size();
    qint64 x = 0, y = 0;
    while (end - in >= 2) {
        const int count = in[0], code = in[1];
        in += 2;
        if (count > 0) {
            require(y < height && x + count <= rowEnd);
            const qint64 n = bits ? shown(x, count) : 0;
            uchar *const line = bits ? row(y) + x : nullptr;
            if (four) {
                const uchar pair[2] = {uchar(code >> 4), uchar(code & 0x0F)};
                for (qint64 i = 0; i < n; ++i)
                    line[i] = pair[i & 1];
            } else if (n > 0) { // as below: no row to fill when only checked
                std::memset(line, code, size_t(n));
            }
            x += count;
        } else if (code == 0) {
            x = 0;
            ++y;
            require(y <= height);
        } else if (code == 1) {
            return;
        } else if (code == 2) {
            require(end - in >= 2);
            x += in[0];
            y += in[1];
            in += 2;
            require(x <= width && y <= height);
        } else {
            const qint64 bytes = four ? (code + 1) / 2 : code, padded = bytes + (bytes & 1);
            require(y < height && x + code <= rowEnd && end - in >= padded);
            const qint64 n = bits ? shown(x, code) : 0;
            uchar *const line = bits ? row(y) + x : nullptr;
            if (four) {
                for (qint64 i = 0; i < n; ++i)
                    line[i] = (i & 1) ? in[i / 2] & 0x0F : in[i / 2] >> 4;
            } else if (n > 0) { // no row to copy into when only checked (memcpy takes no null)
                std::memcpy(line, in, size_t(n));
            }
            x += code;
            in += padded;
        }
    }
    require(y >= height);
}

QImage decodeRle(const Header &h, const ByteReader &info, const ByteReader &pixels)
{
    QImage image(int(h.width), int(h.rows()), QImage::Format_Indexed8);
    if (image.isNull())
        return image; // no memory for it
    image.fill(0);
    image.setColorTable(colourTable(h, info));
    walkRle(h, pixels, image.bits(), image.bytesPerLine());
    return image;
}

// One colour channel of a BITFIELDS pixel, scaled from its mask's width to 8 bits, rounded.
// Channels of up to 16 bits are looked up in a table made once per picture.
class Channel
{
public:
    explicit Channel(quint32 mask) : mMask(mask), mShift(mask ? std::countr_zero(mask) : 0), mMax(mask >> mShift)
    {
        if (mMax <= TableLimit) {
            mTable.resize(qsizetype(mMax) + 1);
            for (quint32 v = 0; v <= mMax; ++v)
                mTable[v] = uchar(scaled(v));
        }
    }
    bool tabled() const { return !mTable.isEmpty(); }
    bool eightBits() const { return mMax == 0xFF; }
    quint32 of(quint32 pixel) const { return tabled() ? lookup().of(pixel) : scaled((pixel & mMask) >> mShift); }

    // What a tabled channel's loop needs, copied into the loop so that the pixels written
    // cannot be taken to change it.
    struct Lookup
    {
        quint32 mask;
        int shift;
        const uchar *table;
        quint32 of(quint32 pixel) const { return table[(pixel & mask) >> shift]; }
    };
    Lookup lookup() const { return {mMask, mShift, mTable.constData()}; }
    int shift() const { return mShift; }

private:
    static constexpr quint32 TableLimit = 0xFFFF;
    quint32 scaled(quint32 value) const { return mMax ? quint32((quint64(value) * 255 + mMax / 2) / mMax) : 0; }

    quint32 mMask;
    int mShift;
    quint32 mMax;
    QList<uchar> mTable;
};

// Pixels with colour masks are decoded here: Qt's decoder gets masks wider than 8 bits, or of
// unusual widths, wrong, and shifts 5-bit channels without filling the low bits (white turns grey).
// The 16-bit pixels of a picture with more pixels than 16 bits have colours go through one table
// of all those colours, those of a smaller one through a table per channel; rows are read through
// a pointer once the whole block of pixels is known to lie in the data.
QImage decodeMasked(const Header &h, const ByteReader &info, const ByteReader &pixels)
{
    const qint64 stride = h.stride();
    pixels.need(0, stride * h.rows());
    QImage image(int(h.width), int(h.rows()), QImage::Format_RGB32);
    if (image.isNull())
        return image; // no memory for it
    const bool given = h.compression == BitFields;
    const qint64 masks = InfoHeaderSize;
    const Channel red(given ? info.u32(masks) : 0x7C00), green(given ? info.u32(masks + 4) : 0x03E0),
        blue(given ? info.u32(masks + 8) : 0x1F);
    const auto colour = [&](quint32 pixel) { return qRgb(red.of(pixel), green.of(pixel), blue.of(pixel)); };
    const int width = image.width(), height = image.height();
    uchar *const bits = image.bits();
    const qsizetype bytesPerLine = image.bytesPerLine();
    const auto source = [&](int y) {
        return reinterpret_cast<const uchar *>(pixels.data()) + stride * (h.height > 0 ? height - 1 - y : y);
    };
    const bool tabled = red.tabled() && green.tabled() && blue.tabled();
    const Channel::Lookup r = red.lookup(), g = green.lookup(), b = blue.lookup();
    const auto tabledColour = [r, g, b](quint32 pixel) { return qRgb(r.of(pixel), g.of(pixel), b.of(pixel)); };
    if (h.bitCount == 16) {
        const auto decodeRows = [&](const auto &colourOf) {
            for (int y = 0; y < height; ++y) {
                const uchar *in = source(y);
                auto *line = reinterpret_cast<QRgb *>(bits + y * bytesPerLine);
                for (int x = 0; x < width; ++x)
                    line[x] = colourOf(qFromLittleEndian<quint16>(in + 2 * x));
            }
        };
        constexpr quint32 ColourCount = 1 << 16;
        if (qint64(width) * height > ColourCount) {
            std::vector<QRgb> colours(ColourCount);
            for (quint32 pixel = 0; pixel < ColourCount; ++pixel)
                colours[pixel] = colour(pixel);
            decodeRows([table = colours.data()](quint32 pixel) { return table[pixel]; });
        } else if (tabled) {
            decodeRows(tabledColour);
        } else {
            decodeRows(colour);
        }
        return image;
    }
    const bool bytes = red.eightBits() && green.eightBits() && blue.eightBits();
    const int rs = red.shift(), gs = green.shift(), bs = blue.shift();
    const bool asQt = bytes && rs == 16 && gs == 8 && bs == 0; // the bytes where the image keeps them
    for (int y = 0; y < height; ++y) {
        const uchar *in = source(y);
        auto *line = reinterpret_cast<QRgb *>(bits + y * bytesPerLine);
        if (asQt) {
            for (int x = 0; x < width; ++x)
                line[x] = 0xFF000000 | qFromLittleEndian<quint32>(in + 4 * x);
        } else if (bytes) { // the usual 8-8-8, wherever the masks put the bytes
            for (int x = 0; x < width; ++x) {
                const quint32 pixel = qFromLittleEndian<quint32>(in + 4 * x);
                line[x] = qRgb(pixel >> rs, pixel >> gs, pixel >> bs);
            }
        } else if (tabled) {
            for (int x = 0; x < width; ++x)
                line[x] = tabledColour(qFromLittleEndian<quint32>(in + 4 * x));
        } else {
            for (int x = 0; x < width; ++x)
                line[x] = colour(qFromLittleEndian<quint32>(in + 4 * x));
        }
    }
    return image;
}

// Pixels stored as they are, colour indices or colours, in the formats Qt's own decoder gives
// them: 1 bit to a two-colour image (a metafile's monochrome brush is told by that), 4 and 8 bits
// to indexed ones, 24 and 32 bits to opaque ones; Windows ignores the fourth byte.
QImage decodePlain(const Header &h, const ByteReader &info, const ByteReader &pixels)
{
    const qint64 stride = h.stride();
    pixels.need(0, stride * h.rows());
    const int bits = h.bitCount;
    const QImage::Format format = bits == 1 ? QImage::Format_Mono
        : bits <= 8                         ? QImage::Format_Indexed8
                                            : QImage::Format_RGB32;
    QImage image(int(h.width), int(h.rows()), format);
    if (image.isNull())
        return image; // no memory for it
    if (bits <= 8)
        image.setColorTable(colourTable(h, info, bits == 1 ? 2 : 256));
    const int width = image.width(), height = image.height();
    uchar *const out = image.bits();
    const qsizetype bytesPerLine = image.bytesPerLine();
    for (int y = 0; y < height; ++y) {
        const uchar *in = reinterpret_cast<const uchar *>(pixels.data()) + stride * (h.height > 0 ? height - 1 - y : y);
        uchar *const line = out + y * bytesPerLine;
        switch (bits) {
        case 1: std::memcpy(line, in, size_t((width + 7) / 8)); break; // both most significant bit first
        case 4:
            for (int x = 0; x < width; ++x)
                line[x] = (x & 1) ? in[x / 2] & 0x0F : in[x / 2] >> 4;
            break;
        case 8: std::memcpy(line, in, size_t(width)); break;
        case 24:
            for (int x = 0; x < width; ++x, in += 3)
                reinterpret_cast<QRgb *>(line)[x] = qRgb(in[2], in[1], in[0]);
            break;
        default:
            for (int x = 0; x < width; ++x)
                reinterpret_cast<QRgb *>(line)[x] = 0xFF000000 | qFromLittleEndian<quint32>(in + 4 * x);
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

void checkRle(const Header &h, const ByteReader &pixels)
{
    walkRle(h, pixels, nullptr, 0);
}

QImage decodePixels(const Header &h, const ByteReader &info, const ByteReader &pixels)
{
    if (h.isRle())
        return decodeRle(h, info, pixels);
    return h.hasColourMasks() ? decodeMasked(h, info, pixels) : decodePlain(h, info, pixels);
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
