#include "picture/bmp.h"

#include "picture/dib.h"
#include "picture/pictureerrors.h"
#include "skin/errors.h"

#include <cstring>
#include <limits>
#include <utility>

namespace novu {
namespace {

using picturebytes::ByteReader;
using picturebytes::FormatError;

constexpr qint64 FileHeaderSize = 14;
constexpr qint64 PixelOffsetAt = 10;
// Headers, masks and the largest colour table all lie within this many bytes of the start.
constexpr qint64 HeadBytes = 4096;

[[noreturn]] void invalid()
{
    throw PictureError(pictureerrors::invalidBitmap());
}

void require(bool condition)
{
    if (!condition)
        invalid();
}

bool fits(qint64 offset, qint64 count, qint64 size)
{
    return offset >= 0 && count >= 0 && offset <= size && count <= size - offset;
}

// A bitmap file's DIB header and where its pixels start, checked against the file's size.
struct Layout
{
    dib::Header header;
    qint64 pixelOffset = 0;
};

// `head` is the file's start (all of it, or at least HeadBytes), `fileSize` its whole size.
Layout checkHeaders(const QByteArray &head, qint64 fileSize)
{
    const ByteReader in(head);
    require(fits(0, FileHeaderSize + 4, fileSize) && in.has(0, 2) && head[0] == 'B' && head[1] == 'M');
    Layout layout;
    layout.pixelOffset = in.u32(PixelOffsetAt);
    const dib::Header &h = layout.header = dib::readHeader(in.sub(FileHeaderSize, in.size() - FileHeaderSize));
    dib::checkShown(h);
    // The colour table must lie in the file, before the pixels: a table that runs into them (as in
    // OS/2 files that end it early) would make the decoder start the pixels late and miss the last.
    const qint64 tableStart = FileHeaderSize + h.colourTableOffset();
    const qint64 tableBytes = h.colourCount() * h.colourEntrySize();
    require(fits(tableStart, tableBytes, fileSize) && layout.pixelOffset >= tableStart + tableBytes);
    return layout;
}

QSize pictureSize(const dib::Header &h)
{
    return QSize(int(h.width), int(h.rows()));
}

[[noreturn]] void tooLarge(const dib::Header &h)
{
    throw PictureError(pictureerrors::bitmapTooLarge(pictureSize(h)));
}

// The bytes of the image the decoder makes: one bit a pixel for one-bit pixels, a byte for
// other indexed ones, four for the rest.
qint64 decodedBytes(const dib::Header &h)
{
    const qint64 rowBytes = h.bitCount == 1 && !h.isRle() ? (h.width + 31) / 32 * 4
        : h.bitCount <= 8                                 ? (h.width + 3) / 4 * 4
                                                          : h.width * 4;
    return rowBytes * h.rows();
}

bool tooLargeToHold(const dib::Header &h)
{
    return h.width > std::numeric_limits<int>::max() || h.rows() > std::numeric_limits<int>::max()
        || decodedBytes(h) > MaxBitmapImageBytes;
}

// Before a non-empty picture is decoded: its size is bounded, and a truncated file is refused,
// not shown with rows missing (RLE data is checked as it is decoded).
void checkPixels(const Layout &layout, qint64 fileSize)
{
    const dib::Header &h = layout.header;
    if (!h.isRle()) {
        // A width and height each within 32 bits can still give a product beyond 64: such pixels
        // are more than any file holds.
        qint64 pixelBytes = 0;
        require(!__builtin_mul_overflow(h.stride(), h.rows(), &pixelBytes)
                && fits(layout.pixelOffset, pixelBytes, fileSize));
        if (tooLargeToHold(h))
            tooLarge(h);
    }
}

bool empty(const Layout &layout)
{
    return pictureSize(layout.header).isEmpty();
}

// Decodes the checked, non-empty bitmap from its bytes in memory.
Picture decode(const Layout &layout, const QByteArray &bytes)
{
    const dib::Header &h = layout.header;
    const QSize size = pictureSize(h);
    checkPixels(layout, bytes.size());
    const ByteReader in(bytes);
    require(layout.pixelOffset <= in.size());
    const ByteReader pixels = in.sub(layout.pixelOffset, in.size() - layout.pixelOffset);
    if (h.isRle() && tooLargeToHold(h)) {
        dib::checkRle(h, pixels); // damaged data is refused as damaged, whatever size it claims
        tooLarge(h);
    }
    QImage image = dib::decodePixels(h, in.sub(FileHeaderSize, in.size() - FileHeaderSize), pixels);
    if (image.isNull())
        tooLarge(h); // the header and pixels were checked: only memory was missing
    image = dib::shownImage(image, size);
    if (image.isNull())
        tooLarge(h);
    return Picture{size, image};
}

// The file's bytes, its start already read as `head`: read into one array of the file's size, so
// that memory holds the file once.
QByteArray wholeFile(QIODevice &file, QByteArray head, qint64 size)
{
    if (head.size() >= size)
        return head;
    QByteArray bytes(size, Qt::Uninitialized);
    std::memcpy(bytes.data(), head.constData(), size_t(head.size()));
    qint64 got = head.size();
    head = QByteArray();
    for (qint64 n; got < size && (n = file.read(bytes.data() + got, size - got)) > 0;)
        got += n;
    bytes.truncate(got); // the file may have shrunk since its size was taken
    return bytes;
}

} // namespace

Picture loadBitmap(const QByteArray &bytes)
{
    try {
        const Layout layout = checkHeaders(bytes, bytes.size());
        if (empty(layout))
            return Picture{pictureSize(layout.header), QImage()};
        return decode(layout, bytes);
    } catch (const FormatError &) {
        invalid();
    }
}

Picture loadBitmap(QIODevice &file)
{
    try {
        const qint64 size = file.size();
        QByteArray head = file.read(HeadBytes);
        const Layout layout = checkHeaders(head, size);
        if (empty(layout))
            return Picture{pictureSize(layout.header), QImage()};
        checkPixels(layout, size); // before the whole file is read
        return decode(layout, wholeFile(file, std::move(head), size));
    } catch (const FormatError &) {
        invalid();
    }
}

} // namespace novu
