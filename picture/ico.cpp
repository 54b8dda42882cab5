#include "picture/ico.h"

#include "picture/dib.h"
#include "picture/pictureerrors.h"
#include "skin/errors.h"

#include <array>
#include <cstdlib>
#include <vector>

namespace novu {
namespace {

using picturebytes::ByteReader;
using picturebytes::FormatError;

constexpr qint64 DirectorySize = 6;
constexpr qint64 EntrySize = 16;
constexpr qint64 StandardIconSide = 32;
// Windows draws icons of up to 256 pixels a side; a little beyond that is still plausible.
constexpr qint64 MaxIconSide = 1024;
constexpr char PngSignature[] = "\x89PNG\r\n\x1a\n";

struct Entry
{
    QSize size;
    int bitCount = 0;
    qint64 offset = 0, length = 0; ///< where its image lies in the file
    bool png = false;
    dib::Header header;   ///< a bitmap entry's, with the height of its colour image
    bool hasMask = false; ///< a bitmap entry's mask lies inside it (Pillow writes none)
};

[[noreturn]] void invalid()
{
    throw PictureError(pictureerrors::invalidIcon());
}

void require(bool condition)
{
    if (!condition)
        invalid();
}

bool plausibleSide(qint64 side)
{
    return side > 0 && side <= MaxIconSide;
}

constexpr std::array<quint32, 256> makeCrcTable()
{
    std::array<quint32, 256> table{};
    for (quint32 n = 0; n < 256; ++n) {
        quint32 c = n;
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}

quint32 pngCrc(const QByteArray &bytes, qint64 from, qint64 count)
{
    static constexpr std::array<quint32, 256> table = makeCrcTable();
    quint32 c = 0xFFFFFFFFu;
    for (qint64 i = from; i < from + count; ++i)
        c = table[(c ^ quint8(bytes[i])) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

constexpr quint32 chunkType(const char (&name)[5])
{
    return (quint32(quint8(name[0])) << 24) | (quint32(quint8(name[1])) << 16) | (quint32(quint8(name[2])) << 8)
        | quint32(quint8(name[3]));
}

// Every chunk must lie inside the entry with a correct checksum, from IHDR to IEND, with image
// data between: the PNG decoder then never chases a length past the entry's end.
void checkPngChunks(const QByteArray &bytes, const ByteReader &in, qint64 at, qint64 length)
{
    const qint64 end = at + length;
    bool sawData = false;
    for (qint64 pos = at + 8; end - pos >= 12;) {
        const qint64 size = in.bigU32(pos);
        const quint32 type = in.bigU32(pos + 4);
        require(size <= end - pos - 12 && (pos != at + 8 || type == chunkType("IHDR")));
        require(pngCrc(bytes, pos + 4, size + 4) == in.bigU32(pos + 8 + size));
        if (type == chunkType("IEND")) {
            require(sawData);
            return;
        }
        sawData = sawData || type == chunkType("IDAT");
        pos += 12 + size;
    }
    invalid();
}

// A PNG entry: the signature, then the IHDR chunk with a plausible size. Counts as full colour.
Entry readPng(const QByteArray &bytes, const ByteReader &in, qint64 at, qint64 length)
{
    require(length >= 8 + 8 + 13 + 4);
    require(in.bigU32(at + 8) == 13 && in.bigU32(at + 12) == chunkType("IHDR"));
    const qint64 width = in.bigU32(at + 16), height = in.bigU32(at + 20);
    require(plausibleSide(width) && plausibleSide(height));
    checkPngChunks(bytes, in, at, length);
    return Entry{QSize(int(width), int(height)), 32, at, length, true, {}};
}

// A bitmap entry: a 40-byte header whose height covers the colour image and the mask below it,
// with the colour table and the pixels inside the entry, and the mask after them when the entry
// holds it.
Entry readDib(const ByteReader &in, qint64 at, qint64 length)
{
    const ByteReader info = in.sub(at, length);
    require(length >= dib::InfoHeaderSize && info.u32(0) == dib::InfoHeaderSize);
    dib::Header h = dib::readHeader(info);
    require(plausibleSide(h.width) && h.height > 0 && plausibleSide(h.height / 2));
    require(h.planes == 1 && h.compression == dib::Rgb);
    const int bits = h.bitCount;
    require(bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32);
    const qint64 colours = h.colourCount();
    require(colours >= 0);
    h.height /= 2;
    const qint64 colourEnd = h.size + colours * 4 + h.stride() * h.height;
    require(colourEnd <= length);
    const bool hasMask = colourEnd + dib::stride(h.width, 1) * h.height <= length;
    return Entry{QSize(int(h.width), int(h.height)), bits, at, length, false, h, hasMask};
}

Entry readEntry(const QByteArray &bytes, const ByteReader &in, qint64 directoryEnd, qint64 at)
{
    const qint64 length = in.u32(at + 8), offset = in.u32(at + 12);
    require(offset >= directoryEnd && in.has(offset, length));
    if (bytes.mid(offset, 8) == QByteArray::fromRawData(PngSignature, 8))
        return readPng(bytes, in, offset, length);
    return readDib(in, offset, length);
}

std::vector<Entry> readDirectory(const QByteArray &bytes)
{
    const ByteReader in(bytes);
    require(in.has(0, DirectorySize) && in.u16(0) == 0 && in.u16(2) == 1);
    const qint64 count = in.u16(4);
    const qint64 directoryEnd = DirectorySize + count * EntrySize;
    require(count >= 1 && in.has(0, directoryEnd));
    std::vector<Entry> entries;
    for (qint64 i = 0; i < count; ++i)
        entries.push_back(readEntry(bytes, in, directoryEnd, DirectorySize + i * EntrySize));
    return entries;
}

qint64 distanceFromStandard(QSize size)
{
    return std::abs(size.width() - StandardIconSide) + std::abs(size.height() - StandardIconSide);
}

int entryWindowsShows(const std::vector<Entry> &entries)
{
    int best = 0;
    for (int i = 1; i < int(entries.size()); ++i) {
        const qint64 d = distanceFromStandard(entries[i].size), bestD = distanceFromStandard(entries[best].size);
        if (d < bestD || (d == bestD && entries[i].bitCount > entries[best].bitCount))
            best = i;
    }
    return best;
}

// A bitmap entry checked by readDib: the colour image, then the mask after its pixels. Drawn as
// Windows draws icons: an image of up to 24 bits is see-through where its mask has a 1; 32-bit
// pixels carry their own alpha, unless all of it is zero, when the mask decides as for the
// others. An entry without a mask is opaque.
QImage decodeDib(const QByteArray &bytes, const Entry &entry)
{
    const ByteReader info = ByteReader(bytes).sub(entry.offset, entry.length);
    const dib::Header &h = entry.header;
    const qint64 pixelsAt = h.size + h.colourCount() * 4, maskAt = pixelsAt + h.stride() * h.rows();
    const ByteReader pixels = info.sub(pixelsAt, info.size() - pixelsAt);
    const int width = int(h.width), height = int(h.rows());
    QImage image;
    bool ownAlpha = false;
    if (h.bitCount == 32) {
        image = QImage(width, height, QImage::Format_ARGB32);
        quint32 alphas = 0;
        for (int y = 0; y < height; ++y) {
            auto *line = reinterpret_cast<QRgb *>(image.scanLine(height - 1 - y));
            for (int x = 0; x < width; ++x) {
                line[x] = pixels.u32(h.stride() * y + 4 * x);
                alphas |= line[x];
            }
        }
        ownAlpha = (alphas >> 24) != 0;
        if (!ownAlpha)
            image = image.convertToFormat(QImage::Format_RGB32); // all alpha zero: opaque pixels
        image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    } else {
        image = dib::decodePixels(h, info, pixels).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    }
    if (!ownAlpha && entry.hasMask) {
        const qint64 maskStride = dib::stride(width, 1);
        for (int y = 0; y < height; ++y) {
            auto *line = reinterpret_cast<QRgb *>(image.scanLine(height - 1 - y));
            for (int x = 0; x < width; ++x)
                if (info.u8(maskAt + maskStride * y + x / 8) & (0x80 >> (x % 8)))
                    line[x] = 0;
        }
    }
    return image;
}

QImage decode(const QByteArray &bytes, const Entry &entry)
{
    if (entry.png)
        return QImage::fromData(QByteArrayView(bytes).sliced(entry.offset, entry.length), "png");
    try {
        return decodeDib(bytes, entry);
    } catch (const FormatError &) {
        return QImage();
    }
}

} // namespace

Picture loadIcon(const QByteArray &bytes)
{
    std::vector<Entry> entries;
    try {
        entries = readDirectory(bytes);
    } catch (const FormatError &) {
        invalid();
    }
    const int index = entryWindowsShows(entries);
    const QImage image = decode(bytes, entries[index]);
    require(!image.isNull() && image.size() == entries[index].size);
    return Picture{entries[index].size, image};
}

} // namespace novu
