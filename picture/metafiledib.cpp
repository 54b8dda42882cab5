#include "picture/metafiledib.h"

#include "picture/dib.h"

namespace novu::metafile {

namespace {

// Beyond this a bitmap inside a picture is absurd; it keeps memory bounded (4 bytes a pixel).
constexpr qint64 MaxPixels = 16 * 1024 * 1024;
constexpr qint64 MaxSide = 32768;
constexpr qint64 MaxColours = 65536;
constexpr quint32 PaletteIndices = 1; // the usage whose colour table holds palette indices
constexpr qint64 PaletteIndexSize = 2;

bool embeddedImage(const dib::Header &h)
{
    return h.compression == dib::Jpeg || h.compression == dib::Png;
}

// A DIB's header and the size of what follows it before the pixels (masks and colour table).
struct Layout
{
    dib::Header header;
    qint64 colourTableBytes = 0; // masks included
    qint64 entrySize = 4;
};

// The header of a DIB that the metafile can hold: a bitmap Windows shows, or an embedded JPEG or
// PNG, within the sizes above. Anything else makes the metafile invalid.
Layout readLayout(const ByteReader &info, quint32 usage)
{
    Layout layout;
    const dib::Header &h = layout.header = dib::readHeader(info);
    if (h.width <= 0 || h.height == 0 || h.width > MaxSide || h.rows() > MaxSide || h.width * h.rows() > MaxPixels)
        fail();
    if (embeddedImage(h)) {
        const int bits = h.bitCount;
        if (h.planes != 1
            || (bits != 0 && bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32))
            fail();
    } else {
        dib::checkShown(h);
    }
    layout.entrySize = usage == PaletteIndices ? PaletteIndexSize : h.colourEntrySize();
    const qint64 colours = h.bitCount <= 8 && h.bitCount > 0 ? h.colourCount() : h.coloursUsed;
    if (colours < 0 || colours > MaxColours)
        fail();
    layout.colourTableBytes = h.masksSize() + colours * layout.entrySize;
    return layout;
}

void checkBits(const dib::Header &h, const ByteReader &bits)
{
    if (!h.isRle())
        bits.need(0, h.stride() * h.rows());
    else if (bits.size() < 2)
        fail(); // not even an end-of-bitmap code
}

} // namespace

Dib decodeDib(const ByteReader &info, const ByteReader &bits, quint32 usage)
{
    const Layout layout = readLayout(info, usage);
    const dib::Header &h = layout.header;
    Dib dib;
    dib.bottomUp = h.height > 0;
    if (usage == PaletteIndices)
        return dib;
    if (embeddedImage(h)) {
        dib.image =
            QImage::fromData(QByteArrayView(bits.data(), bits.size()), h.compression == dib::Jpeg ? "jpeg" : "png");
        dib.bottomUp = false;
        return dib;
    }
    checkBits(h, bits);
    // Decoded as the same bitmap on its own would be, so it draws alike inside a metafile; pixels
    // the decoder refuses are left undrawn, and the metafile around them still loads.
    try {
        const QImage image = dib::decodePixels(h, info, bits);
        dib.image = dib::shownImage(image, QSize(int(h.width), int(h.rows())));
    } catch (const FormatError &) { }
    return dib;
}

Dib decodePackedDib(const ByteReader &packed, quint32 usage)
{
    const Layout layout = readLayout(packed, usage);
    const dib::Header &h = layout.header;
    qint64 infoBytes = h.size + layout.colourTableBytes;
    if (h.compression == dib::Rgb && h.bitCount <= 8 && h.bitCount > 0) {
        // Writers often store fewer colours than the header implies; the pixels then start
        // right after the colours that are there.
        const qint64 bitsBytes = h.stride() * h.rows();
        const qint64 room = packed.size() - h.size - bitsBytes;
        if (room < layout.colourTableBytes && room >= layout.entrySize)
            infoBytes = h.size + room / layout.entrySize * layout.entrySize;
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
