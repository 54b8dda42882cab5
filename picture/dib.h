#pragma once

#include "picture/bytereader.h"

#include <QImage>
#include <QSize>

namespace novu::dib {

using picturebytes::ByteReader;

/// How a device-independent bitmap stores its pixels (its header's compression field).
enum Compression : quint32 { Rgb = 0, Rle8 = 1, Rle4 = 2, BitFields = 3, Jpeg = 4, Png = 5 };

inline constexpr qint64 CoreHeaderSize = 12; // OS/2 1.x: 16-bit sizes, 3-byte colours
inline constexpr qint64 InfoHeaderSize = 40;
inline constexpr qint64 Os2HeaderSize = 64; // OS/2 2.x
inline constexpr qint64 MasksSize = 12;     // red, green and blue masks, 32 bits each

/// Colours in a colour table: the header's count, where 0 means all 2^bits for 8 bits and
/// fewer; -1 when the header gives more than 2^bits.
qint64 colourCount(qint64 bitCount, qint64 coloursUsed);

/// Bytes in one row of pixels: rows are padded to 32 bits.
inline qint64 stride(qint64 width, qint64 bitCount)
{
    return ((width * bitCount + 31) / 32) * 4;
}

/// The fields of a bitmap's header, of any of the header sizes Windows knows.
struct Header
{
    qint64 size = 0;
    qint64 width = 0;
    qint64 height = 0; // negative: rows stored top-down
    quint16 planes = 0;
    quint16 bitCount = 0;
    quint32 compression = Rgb;
    quint32 coloursUsed = 0;

    qint64 rows() const { return height < 0 ? -height : height; }
    qint64 stride() const { return dib::stride(width, bitCount); }
    bool isRle() const { return compression == Rle8 || compression == Rle4; }
    /// Colour masks: BITFIELDS, or 16-bit pixels, whose default masks are 5-5-5.
    bool hasColourMasks() const { return compression == BitFields || (compression == Rgb && bitCount == 16); }
    /// The masks follow a 40-byte header; the longer ones hold them at the same place.
    qint64 masksSize() const { return compression == BitFields && size == InfoHeaderSize ? MasksSize : 0; }
    qint64 colourEntrySize() const { return size == CoreHeaderSize ? 3 : 4; }
    qint64 colourCount() const { return dib::colourCount(bitCount, coloursUsed); }
    /// Where the colour table starts, from the header's start.
    qint64 colourTableOffset() const { return size + masksSize(); }
};

/// Reads the header at the start of `info`. Throws FormatError unless its size is one Windows
/// knows and it, with the masks that follow it, lies inside `info`.
Header readHeader(const ByteReader &info);

/// Throws FormatError unless Windows shows a bitmap with this header: one plane, a width of 0 or
/// more, a bit count that fits the compression, no embedded JPEG or PNG, no more colours than
/// the bit count allows.
void checkShown(const Header &header);

/// Decodes the pixels of a non-empty bitmap checked by checkShown: `info` starts with its header
/// (masks and colour table follow), `pixels` holds the pixel data. A colour the table lacks is
/// black. Throws FormatError for pixels that do not fit `pixels` and for RLE data that runs
/// outside the picture or ends before its last row; a null image when memory cannot hold it.
QImage decodePixels(const Header &header, const ByteReader &info, const ByteReader &pixels);

/// Checks RLE pixel data as decodePixels() would, without decoding it: throws FormatError for
/// data that it would refuse.
void checkRle(const Header &header, const ByteReader &pixels);

/// The image as Windows shows it: null unless it is of the bitmap's size, and opaque, since
/// Windows blits a bitmap's pixels as they are, without alpha.
QImage shownImage(QImage image, QSize size);

} // namespace novu::dib
