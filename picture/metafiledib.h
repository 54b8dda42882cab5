#pragma once

#include "picture/bytereader.h"

#include <QImage>

namespace novu::metafile {

/// A device-independent bitmap taken out of a metafile record.
struct Dib
{
    QImage image;         // null when the DIB is valid but of a form that is not drawn (JPEG, PNG, palette indices)
    bool bottomUp = true; // rows stored bottom row first: source y is counted from the bottom
};

/// Decodes a DIB from its info block (header, masks, colour table) and its pixel bits. Throws
/// FormatError when a size or count in the header does not fit the bytes given. usage 1 means
/// the colour table holds palette indices.
Dib decodeDib(const ByteReader &info, const ByteReader &bits, quint32 usage);

/// The same for a packed DIB: the info block followed directly by the bits.
Dib decodePackedDib(const ByteReader &packed, quint32 usage);

/// A device-dependent bitmap of the old metafiles (BITMAP16: type, width, height, bytes a row,
/// planes, bits a pixel, then the rows top first). 1, 24 and 32 bits a pixel are drawn; the
/// rest, and a bitmap whose rows do not fit, give a null image. One-bit pixels set are `one`, clear `zero`.
QImage decodeBitmap16(const ByteReader &bitmap, QRgb zero, QRgb one);

} // namespace novu::metafile
