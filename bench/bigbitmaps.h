#pragma once

// Large bitmaps of each kind the picture loader decodes itself (and plain 24-bit, which Qt
// decodes for it), written the way common tools write them, for the picture benchmarks.
#include <QByteArray>
#include <QFile>
#include <QString>

#include <algorithm>

namespace novu::bench {

enum class BitmapKind { Rgb24, Rle8, Rle4, Rgb555, Bitfields565, Bitfields32 };

namespace detail {

inline void putLe(QByteArray &bytes, qsizetype at, quint32 value, int count)
{
    for (int i = 0; i < count; ++i)
        bytes[at + i] = char((value >> (8 * i)) & 0xFF);
}

inline void appendLe(QByteArray &bytes, quint32 value, int count)
{
    for (int i = 0; i < count; ++i)
        bytes.append(char((value >> (8 * i)) & 0xFF));
}

// Rows of runs and literals of changing lengths, so that neither kind of code dominates.
inline QByteArray rlePixels(int side, bool four)
{
    QByteArray data;
    const auto half = [four](int v) { return four ? (v & 0x0F) : (v & 0xFF); };
    for (int y = 0; y < side; ++y) {
        for (int x = 0, segment = 0; x < side; ++segment) {
            const int left = side - x;
            if (segment % 2 == 0 || left < 3) {
                const int count = std::min(left, 8 + (x * 7 + y * 3) % 120);
                const int colour = four ? (half(x + y) << 4) | half(x + y + 1) : half(x ^ y);
                data.append(char(count)).append(char(colour));
                x += count;
            } else {
                const int count = std::min(left, 3 + (x * 5 + y) % 60);
                data.append('\0').append(char(count));
                const int bytes = four ? (count + 1) / 2 : count;
                for (int i = 0; i < bytes; ++i)
                    data.append(char(four ? (half(x + 2 * i) << 4) | half(y + i) : half(x + i * y)));
                if (bytes & 1)
                    data.append('\0');
                x += count;
            }
        }
        data.append('\0').append('\0');
    }
    data.append('\0').append('\1');
    return data;
}

} // namespace detail

/// A bottom-up bitmap of side x side pixels of the given kind, with content that changes across
/// the picture so no decoder can take a shortcut.
inline QByteArray bigBitmap(BitmapKind kind, int side)
{
    using detail::appendLe;
    const bool rle = kind == BitmapKind::Rle8 || kind == BitmapKind::Rle4;
    const bool masks = kind == BitmapKind::Bitfields565 || kind == BitmapKind::Bitfields32;
    const int bits = kind == BitmapKind::Rle8 ? 8
        : kind == BitmapKind::Rle4            ? 4
        : kind == BitmapKind::Rgb24           ? 24
        : kind == BitmapKind::Bitfields32     ? 32
                                              : 16;
    const quint32 compression = kind == BitmapKind::Rle8 ? 1 : kind == BitmapKind::Rle4 ? 2 : masks ? 3 : 0;
    const int colours = bits <= 8 ? 1 << bits : 0;
    QByteArray bytes;
    bytes.append("BM", 2);
    appendLe(bytes, 0, 4); // file size, set below
    appendLe(bytes, 0, 4);
    appendLe(bytes, 0, 4); // pixel offset, set below
    appendLe(bytes, 40, 4);
    appendLe(bytes, quint32(side), 4);
    appendLe(bytes, quint32(side), 4);
    appendLe(bytes, 1, 2);
    appendLe(bytes, quint32(bits), 2);
    appendLe(bytes, compression, 4);
    bytes.append(QByteArray(4 * 5, '\0')); // image size, resolution, colour counts
    if (kind == BitmapKind::Bitfields565) {
        appendLe(bytes, 0xF800, 4);
        appendLe(bytes, 0x07E0, 4);
        appendLe(bytes, 0x001F, 4);
    } else if (kind == BitmapKind::Bitfields32) {
        appendLe(bytes, 0xFF0000, 4);
        appendLe(bytes, 0x00FF00, 4);
        appendLe(bytes, 0x0000FF, 4);
    }
    for (int i = 0; i < colours; ++i)
        appendLe(bytes, quint32((i * 37) & 0xFF) | quint32((i * 91) & 0xFF) << 8 | quint32(i & 0xFF) << 16, 4);
    detail::putLe(bytes, 10, quint32(bytes.size()), 4);
    if (rle) {
        bytes += detail::rlePixels(side, kind == BitmapKind::Rle4);
    } else {
        const qsizetype stride = ((qsizetype(side) * bits + 31) / 32) * 4, start = bytes.size();
        bytes.resize(start + stride * side);
        for (int y = 0; y < side; ++y) {
            char *row = bytes.data() + start + y * stride;
            for (int x = 0; x < side; ++x) {
                const quint32 value = quint32(x) * 2654435761u ^ quint32(y) * 40503u;
                for (int i = 0; i < bits / 8; ++i)
                    row[bits / 8 * x + i] = char(value >> (8 * i));
            }
        }
    }
    detail::putLe(bytes, 2, quint32(bytes.size()), 4);
    return bytes;
}

inline const char *kindName(BitmapKind kind)
{
    switch (kind) {
    case BitmapKind::Rgb24: return "rgb24";
    case BitmapKind::Rle8: return "rle8";
    case BitmapKind::Rle4: return "rle4";
    case BitmapKind::Rgb555: return "rgb555";
    case BitmapKind::Bitfields565: return "bitfields565";
    case BitmapKind::Bitfields32: return "bitfields32";
    }
    return "";
}

/// Writes the bitmap to `path`; false when it cannot.
inline bool writeBigBitmap(const QString &path, BitmapKind kind, int side)
{
    QFile out(path);
    return out.open(QIODevice::WriteOnly) && out.write(bigBitmap(kind, side)) >= 0;
}

} // namespace novu::bench
