#pragma once

#include "picture/picture.h"

#include <QByteArray>
#include <QIODevice>

namespace novu {

/// Upper bound on the memory a bitmap's decoded pixels take (1 GiB): every uncompressed file
/// under the loader's size bound fits, while a compressed one that claims an absurd size does not.
/// A fuzz build (NOVU_FUZZ_LIMITS, set by fuzz/) holds far less, so that each input runs quickly.
#ifdef NOVU_FUZZ_LIMITS
inline constexpr qint64 MaxBitmapImageBytes = qint64(1) << 26;
#else
inline constexpr qint64 MaxBitmapImageBytes = qint64(1) << 30;
#endif

/// Reads a Windows bitmap file's bytes. Refuses, with PictureError(invalidBitmap()), everything
/// Windows would not show: a file that does not start with "BM", unknown header sizes, planes other
/// than 1, bit counts that do not fit the compression, embedded JPEG or PNG, palettes or pixels that
/// lie outside the file, RLE data that runs outside the picture. A picture whose pixels need more
/// than MaxBitmapImageBytes, or more memory than there is, is refused with
/// PictureError(bitmapTooLarge(size)).
/// RLE runs may cover a row's padding, as some writers make them; the pixels past the width are
/// dropped. A width or height of 0 loads as an empty picture of that size.
Picture loadBitmap(const QByteArray &bytes);

/// The same for a file open for reading: uncompressed pixels are decoded straight from the file
/// after the headers are checked against its size, without holding the whole file in memory.
Picture loadBitmap(QIODevice &file);

} // namespace novu
