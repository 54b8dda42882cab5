// Windows metafiles: the optional placeable header, the metafile header and every record's size
// are checked before anything is drawn. A metafile has no device of its own: its window is
// mapped onto the whole image.

#include "picture/bytereader.h"
#include "picture/gdiplayer.h"
#include "picture/metafiledib.h"
#include "picture/metafilereaders.h"
#include "picture/metafilerecords.h"

#include <vector>

namespace novu::metafile {

namespace {

// Reads a Windows metafile in two passes and returns it as a picture. The first pass cuts the
// bytes into records up to the end record, testing each one's length, so a file cut short is
// refused before a canvas exists. The picture's size then comes from the placeable header's box
// or, without one, from the first window extent among the records. The second pass hands the
// records in file order to one player, which turns their parameters into calls on a shared
// GdiPlayer. Order matters there, because modes, selected objects and the window set by one record
// govern the records after it.
constexpr qint64 PlaceableSize = 22, HeaderSize = 18;
constexpr quint16 MemoryMetafile = 1, DiskMetafile = 2, HeaderWords = 9, Version1 = 0x0100, Version3 = 0x0300;

// One framed record. As its data begins at the size field, parameters start at byte 6, after four
// bytes of size and two of function.
struct Record
{
    WmfRecord function;
    ByteReader data; // the whole record: size, function and parameters
};

/// The smallest size in words of a record with the function; 3 for functions not listed.
// The sizes by record type, one line a size.
// clang-format off
qint64 minimumWords(WmfRecord function)
{
    using enum WmfRecord;
    // Each size is the three words of size and function plus the fixed parameters, so LineTo with
    // y and x needs 3 + 2 = 5. Variable parts such as points, text and bitmaps are not counted:
    // Polygon needs 4, which covers only its point count, and points() checks the rest. A case
    // added to play() that reads fixed parameters needs its size here too.
    switch (function) {
    case SetBkMode: case SetMapMode: case SetRop2: case SetPolyFillMode: case RestoreDc: case SelectObject:
    case SetTextAlign: case DeleteObject: case Polygon: case Polyline: case PolyPolygon: case TextOut:
        return 4;
    case SetBkColor: case SetTextColor: case SetWindowOrg: case SetWindowExt: case SetViewportOrg:
    case SetViewportExt: case OffsetWindowOrg: case OffsetViewportOrg: case LineTo: case MoveTo: case OffsetClipRgn:
    case DibCreatePatternBrush:
        return 5;
    case ScaleWindowExt: case ScaleViewportExt: case ExcludeClipRect: case IntersectClipRect: case Ellipse:
    case Rectangle: case SetPixel: case CreateBrushIndirect: case ExtTextOut:
        return 7;
    case CreatePenIndirect: return 8;
    case RoundRect: case PatBlt: return 9;
    case Arc: case Pie: case Chord: case DibBitBlt: return 11;
    case CreateFontIndirect: case SetDibToDevice: case BitBlt: return 12;
    case DibStretchBlt: case StretchBlt: return 13;
    case StretchDib: return 14;
    default: return 3;
    }
}
// clang-format on

std::vector<Record> frameRecords(const ByteReader &file, qint64 offset)
{
    // The end record itself is not stored, and whatever follows it in the file is ignored.
    std::vector<Record> records;
    while (true) {
        file.need(offset, 6); // no end record before the file ends
        const qint64 words = file.u32(offset);
        const auto function = WmfRecord(file.u16(offset + 4));
        // A size below three words could not hold the record's own header, and zero would keep the
        // loop at the same offset for ever. The size is compared with half the bytes left, so a
        // huge 32-bit count is refused before it is doubled.
        if (words < 3 || words > (file.size() - offset) / 2 || words < minimumWords(function))
            fail();
        if (function == WmfRecord::Eof)
            return records;
        records.push_back(Record{function, file.sub(offset, words * 2)});
        offset += words * 2;
    }
}

// Decodes one record at a time. The helpers read from mR, which play() replaces for each record,
// so they are meaningful only while play() runs; drawing state that lasts between records lives in
// the GdiPlayer.
class WmfPlayer
{
public:
    WmfPlayer(GdiPlayer &gdi) : mGdi(gdi) { }
    void play(const Record &record);

private:
    // Parameter words count from 0 after the six-byte record header, so p(2) reads bytes 10 and
    // 11, as a signed number.
    qint16 p(qint64 index) const { return mR.i16(6 + 2 * index); }
    // Most metafile records store their parameters in the reverse of the GDI call's order, so y
    // comes before x.
    QPointF yx(qint64 index) const { return QPointF(p(index + 1), p(index)); }
    // The reversed order again: bottom, right, top, left from index on. Corners are taken as they
    // stand, so a box drawn backwards gives a rectangle of negative width or height.
    QRectF box(qint64 index) const
    {
        return QRectF(QPointF(p(index + 3), p(index + 2)), QPointF(p(index + 1), p(index)));
    }
    QPolygonF points(qint64 at, qint64 count) const;
    void polyPolygon();
    void textOut();
    void extTextOut();
    void createPen();
    void createBrush();
    void createFont();
    void createPatternBrush();
    void blt(WmfRecord function);
    void stretchDib();
    void setDibToDevice();

    // Held by reference, so the GdiPlayer must outlive this object.
    GdiPlayer &mGdi;
    ByteReader mR;
};

// Reads count points from byte `at`. Unlike single positions, points in an array store x before y.
QPolygonF WmfPlayer::points(qint64 at, qint64 count) const
{
    // Tested before reserve(), so a false count cannot ask for more memory than the record could
    // fill; a point takes four bytes.
    if (count > (mR.size() - at) / 4)
        fail();
    QPolygonF result;
    result.reserve(count);
    for (qint64 i = 0; i < count; ++i)
        result.append(QPointF(mR.i16(at + 4 * i), mR.i16(at + 4 * i + 2)));
    return result;
}

void WmfPlayer::play(const Record &record)
{
    mR = record.data;
    using enum WmfRecord;
    switch (record.function) {
    case SaveDc: mGdi.saveDc(); break;
    case RestoreDc: mGdi.restoreDc(p(0)); break;
    case SetBkMode: mGdi.setBkMode(mR.u16(6)); break;
    case SetMapMode: mGdi.setMapMode(mR.u16(6)); break;
    case SetRop2: mGdi.setRop2(mR.u16(6)); break;
    case SetPolyFillMode: mGdi.setPolyFillMode(mR.u16(6)); break;
    case SetTextAlign: mGdi.setTextAlign(mR.u16(6)); break;
    case SetBkColor: mGdi.setBkColor(colorRef(mR.u32(6))); break;
    case SetTextColor: mGdi.setTextColor(colorRef(mR.u32(6))); break;
    case SetWindowOrg: mGdi.setWindowOrg(yx(0)); break;
    case SetWindowExt: mGdi.setWindowExt(QSizeF(p(1), p(0))); break;
    case SetViewportOrg: mGdi.setViewportOrg(yx(0)); break;
    case SetViewportExt: mGdi.setViewportExt(QSizeF(p(1), p(0))); break;
    case OffsetWindowOrg: mGdi.offsetWindowOrg(yx(0)); break;
    case OffsetViewportOrg: mGdi.offsetViewportOrg(yx(0)); break;
    case OffsetClipRgn: mGdi.offsetClip(yx(0)); break;
    // The words are y denominator, y numerator, x denominator, x numerator, hence the descending
    // indices.
    case ScaleWindowExt: mGdi.scaleWindowExt(p(3), p(2), p(1), p(0)); break;
    case ScaleViewportExt: mGdi.scaleViewportExt(p(3), p(2), p(1), p(0)); break;
    case ExcludeClipRect: mGdi.excludeClipRect(box(0)); break;
    case IntersectClipRect: mGdi.intersectClipRect(box(0)); break;
    case LineTo: mGdi.lineTo(yx(0)); break;
    case MoveTo: mGdi.moveTo(yx(0)); break;
    case Polygon: mGdi.polygon(points(8, mR.u16(6))); break;
    case Polyline: mGdi.polyline(points(8, mR.u16(6))); break;
    case PolyPolygon: polyPolygon(); break;
    case Rectangle: mGdi.rectangle(box(0)); break;
    case Ellipse: mGdi.ellipse(box(0)); break;
    case RoundRect: mGdi.roundRect(box(2), QSizeF(p(1), p(0))); break;
    // The end point is stored first, then the start point, then the box; reading backwards passes
    // box, start, end. Pie and Chord have the same layout.
    case Arc: mGdi.arc(box(4), yx(2), yx(0)); break;
    case Pie: mGdi.pie(box(4), yx(2), yx(0)); break;
    case Chord: mGdi.chord(box(4), yx(2), yx(0)); break;
    // The colour takes parameters 0 and 1, so the position begins at 2. PatBlt is shifted in the
    // same way by its raster operation.
    case SetPixel: mGdi.setPixel(yx(2), colorRef(mR.u32(6))); break;
    case PatBlt: mGdi.patBlt(QRectF(yx(4), QSizeF(p(3), p(2))), mR.u32(6)); break;
    case TextOut: textOut(); break;
    case ExtTextOut: extTextOut(); break;
    case SelectObject: mGdi.selectObject(mR.u16(6)); break;
    case DeleteObject: mGdi.deleteObject(mR.u16(6)); break;
    case CreatePenIndirect: createPen(); break;
    case CreateBrushIndirect: createBrush(); break;
    case CreateFontIndirect: createFont(); break;
    case DibCreatePatternBrush: createPatternBrush(); break;
    case CreatePalette:
    case CreatePatternBrush:
    case CreateRegion: // palettes, old-style pattern brushes, regions
        // Objects that are not drawn still get an entry: later records name objects by table
        // index, and skipping one here would make them select the wrong pen or brush.
        mGdi.addObject(GdiObject{GdiObject::Other, {}, {}, {}});
        break;
    case BitBlt:
    case DibBitBlt:
    case StretchBlt:
    case DibStretchBlt: blt(record.function); break;
    case StretchDib: stretchDib(); break;
    case SetDibToDevice: setDibToDevice(); break;
    default: break; // escapes, palettes, regions, flood fills and the rest
    }
}

// The point counts of all polygons come first, then all their points in one run. With counts 3 and
// 4, the counts lie at 8 and 10, the first points at 12 and the second at 12 + 4 * 3 = 24.
void WmfPlayer::polyPolygon()
{
    const qint64 polys = mR.u16(6);
    mR.need(8, polys * 2);
    std::vector<QPolygonF> shapes;
    shapes.reserve(size_t(polys));
    qint64 at = 8 + polys * 2;
    for (qint64 i = 0; i < polys; ++i) {
        const qint64 n = mR.u16(8 + 2 * i);
        shapes.push_back(points(at, n));
        at += 4 * n;
    }
    mGdi.polyPolygon(shapes);
}

void WmfPlayer::textOut()
{
    const qint64 length = mR.u16(6);
    // Text is padded to a whole word and the position follows it: five characters take six bytes,
    // which puts y at 14 and x at 16.
    const qint64 padded = length + (length & 1);
    TextRun run;
    run.text = decodeAnsi(mR.bytes(8, length), mGdi.currentFont().charset);
    run.reference = QPointF(mR.i16(8 + padded + 2), mR.i16(8 + padded));
    mGdi.text(run);
}

void WmfPlayer::extTextOut()
{
    TextRun run;
    run.reference = yx(0);
    const qint64 length = mR.u16(10);
    run.options = mR.u16(12);
    qint64 at = 14;
    if (run.options & 0x6) { // ETO_OPAQUE, ETO_CLIPPED: a rectangle comes first
        // This rectangle is stored left, top, right, bottom, so box() would misread it.
        run.rect = QRectF(QPointF(mR.i16(14), mR.i16(16)), QPointF(mR.i16(18), mR.i16(20)));
        at = 22;
    }
    run.text = decodeAnsi(mR.bytes(at, length), mGdi.currentFont().charset);
    const qint64 dxAt = at + length + (length & 1);
    // The spacing array is optional, and one that does not fit is ignored. It holds one entry per
    // byte, so it is used only if decoding gave one character per byte; in a multi-byte charset
    // the entries would fall on the wrong characters.
    if (mR.has(dxAt, 2 * length) && length > 0 && run.text.size() == length) {
        for (qint64 i = 0; i < length; ++i)
            run.advances.push_back(mR.i16(dxAt + 2 * i));
    }
    // Trailing zero characters go together with their advances, keeping both lists the same
    // length. This must follow the size comparison above, which a shortened text would fail.
    while (!run.text.isEmpty() && run.text.back() == QChar(0)) {
        run.text.chop(1);
        if (!run.advances.empty())
            run.advances.pop_back();
    }
    mGdi.text(run);
}

void WmfPlayer::createPen()
{
    GdiObject pen{GdiObject::Pen, {}, {}, {}};
    // The width is read first because createPenStyle() takes it. It is a point in the record; its
    // y, at byte 10, is skipped.
    pen.pen.width = mR.i16(8);
    pen.pen.style = createPenStyle(mR.u16(6), pen.pen.width);
    pen.pen.color = colorRef(mR.u32(12));
    mGdi.addObject(pen);
}

void WmfPlayer::createBrush()
{
    GdiObject brush{GdiObject::Brush, {}, {}, {}};
    brush.brush.style = mR.u16(6);
    brush.brush.color = colorRef(mR.u32(8));
    brush.brush.hatch = mR.u16(12);
    mGdi.addObject(brush);
}

void WmfPlayer::createFont()
{
    GdiObject font{GdiObject::Font, {}, {}, {}};
    FontInfo &f = font.font;
    f.height = mR.i16(6);
    f.width = mR.i16(8);
    // Tenths of a degree, reduced to less than a full turn with the sign kept: 4500 becomes 900
    // and -4500 becomes -900.
    f.escapement = mR.i16(10) % 3600;
    f.weight = mR.i16(14);
    f.italic = mR.u8(16) != 0;
    f.underline = mR.u8(17) != 0;
    f.strikeOut = mR.u8(18) != 0;
    f.charset = mR.u8(19);
    f.pitchAndFamily = mR.u8(23);
    // The name may fill its 32 bytes without a terminating zero, or the record may end sooner. The
    // minimum of 12 words keeps the length from going negative.
    QByteArray face = mR.bytes(24, std::min<qint64>(32, mR.size() - 24));
    const qsizetype end = face.indexOf('\0');
    if (end >= 0)
        face.truncate(end);
    f.face = decodeAnsi(face, f.charset);
    mGdi.addObject(font);
}

/// A one-bit BITMAP16 decoded black and white, as a Format_Mono image of its bits; null for
/// any other bitmap.
QImage monochromeBitmap16(const QImage &decoded, const ByteReader &bitmap)
{
    // Byte 9 of a BITMAP16 is its bits per pixel. In the result, bit 0 stands for black and bit 1
    // for white.
    if (decoded.isNull() || bitmap.u8(9) != 1)
        return QImage();
    return decoded.convertToFormat(QImage::Format_Mono, {qRgb(0, 0, 0), qRgb(255, 255, 255)}, Qt::ThresholdDither);
}

void WmfPlayer::createPatternBrush()
{
    GdiObject brush{GdiObject::Brush, {}, {}, {}};
    brush.brush.style = BrushPattern;
    brush.brush.color = Qt::black;
    const ByteReader data = mR.sub(10, mR.size() - 10);
    // BS_PATTERN brushes carry either a DIB or an old device-dependent bitmap, depending on
    // the writer; a DIB starts with one of its header sizes.
    const quint32 headerSize = data.u32(0);
    // An old bitmap starts with a 16-bit type, normally 0, then its width: a width of 8 reads here
    // as 8 * 65536 = 524288, far from any header size.
    const bool dib = headerSize == 12 || headerSize == 40 || headerSize == 52 || headerSize == 56 || headerSize == 108
        || headerSize == 124;
    const bool pattern = mR.u16(6) == BrushPattern;
    if (pattern && !dib)
        brush.brush.pattern = decodeBitmap16(data, qRgb(0, 0, 0), qRgb(255, 255, 255));
    else
        brush.brush.pattern = decodePackedDib(data, pattern ? 0 : mR.u16(8)).image;
    // A BS_PATTERN brush is a bitmap brush: one bit a pixel, it takes the colours of the device
    // context as a monochrome bitmap does; a DIB pattern brush keeps its own colours.
    if (pattern) {
        QImage mono = dib ? monochromePackedPattern(data) : monochromeBitmap16(brush.brush.pattern, data);
        // A pattern that is not one bit a pixel keeps the colours decoded above.
        if (!mono.isNull()) {
            brush.brush.pattern = std::move(mono);
            brush.brush.monochrome = true;
        }
    }
    mGdi.addObject(brush);
}

void WmfPlayer::blt(WmfRecord function)
{
    const bool stretch = function == WmfRecord::StretchBlt || function == WmfRecord::DibStretchBlt;
    const qint64 words = mR.size() / 2;
    // Without a bitmap the record has one reserved word more and draws with the brush.
    const bool noBitmap = words == (stretch ? 14 : 12);
    const quint32 rop = mR.u32(6);
    const qint64 first = noBitmap ? 3 : 2; // parameter index after the raster operation
    QSizeF sourceSize;
    if (stretch) {
        sourceSize = QSizeF(p(first + 1), p(first));
    }
    const qint64 next = stretch ? first + 2 : first;
    const QPointF sourceAt = yx(next);
    // The destination is height, width, y, x. It starts at parameter 4, or 6 when stretching, and
    // one later without a bitmap.
    const qint64 destAt = next + 2;
    const QRectF dest(yx(destAt + 2), QSizeF(p(destAt + 1), p(destAt)));
    if (noBitmap) {
        mGdi.patBlt(dest, rop);
        return;
    }
    if (function == WmfRecord::BitBlt || function == WmfRecord::StretchBlt)
        return; // a device-dependent bitmap: not drawn
    // The bitmap follows the four destination words: byte 22 for DibBitBlt, 26 for DibStretchBlt.
    const qint64 dibAt = 6 + 2 * (destAt + 4);
    const Dib bitmap = decodePackedDib(mR.sub(dibAt, mR.size() - dibAt), 0);
    mGdi.drawImage(dest, bitmap.image, QRectF(sourceAt, stretch ? sourceSize : dest.size()), rop);
}

void WmfPlayer::stretchDib()
{
    const quint32 rop = mR.u32(6);
    const quint16 usage = mR.u16(10);
    const QSizeF sourceSize(p(4), p(3));
    const QPointF sourceAt = yx(5);
    const QRectF dest(yx(9), QSizeF(p(8), p(7)));
    const Dib bitmap = decodePackedDib(mR.sub(28, mR.size() - 28), usage);
    QRectF source(sourceAt, sourceSize);
    // The source of a bottom-up DIB is measured from its lowest row, while the image counts from
    // the top. In 100 rows, a source at 10 of height 30 moves to 100 - 10 - 30 = 60.
    if (bitmap.bottomUp && !bitmap.image.isNull())
        source.moveTop(bitmap.image.height() - source.top() - source.height());
    mGdi.drawImage(dest, bitmap.image, source, rop);
}

void WmfPlayer::setDibToDevice()
{
    const quint16 usage = mR.u16(6);
    const QSizeF size(p(6), p(5));
    const QPointF sourceAt = yx(3);
    // One size serves source and destination, so nothing is scaled. The record has no raster
    // operation, hence the plain copy below.
    const QRectF dest(yx(7), size);
    const Dib bitmap = decodePackedDib(mR.sub(24, mR.size() - 24), usage);
    QRectF source(sourceAt, size);
    if (bitmap.bottomUp && !bitmap.image.isNull())
        source.moveTop(bitmap.image.height() - source.top() - source.height());
    mGdi.drawImage(dest, bitmap.image, source, SrcCopy);
}

QSize windowExtentOf(const std::vector<Record> &records)
{
    // Only the first extent counts. Height is stored before width, and a negative extent, which
    // flips an axis, still gives a positive size.
    for (const Record &record : records)
        if (record.function == WmfRecord::SetWindowExt)
            return QSize(std::abs(record.data.i16(8)), std::abs(record.data.i16(6)));
    return QSize(0, 0);
}

} // namespace

Picture readWindowsMetafile(const QByteArray &bytes)
{
    const ByteReader file(bytes.constData(), bytes.size());
    qint64 at = 0;
    std::optional<QRect> box;
    qint64 unitsPerInch = 0;
    if (file.has(0, 4) && file.u32(0) == PlaceableKey) {
        // The header's checksum is not checked: writers get it wrong, and other readers draw such
        // files; the records that follow decide whether the file is a metafile.
        file.need(0, PlaceableSize);
        const qint16 left = file.i16(6), top = file.i16(8), right = file.i16(10), bottom = file.i16(12);
        unitsPerInch = file.u16(14);
        // Zero units would leave the box without a scale, and an empty or reversed box would give
        // no usable picture size.
        if (unitsPerInch == 0 || right <= left || bottom <= top)
            fail();
        box = QRect(QPoint(left, top), QSize(right - left, bottom - top));
        at = PlaceableSize;
    }
    file.need(at, HeaderSize);
    const quint16 type = file.u16(at), headerWords = file.u16(at + 2), version = file.u16(at + 4);
    if ((type != MemoryMetafile && type != DiskMetafile) || headerWords != HeaderWords
        || (version != Version1 && version != Version3))
        fail();
    const quint16 objects = file.u16(at + 10);
    const std::vector<Record> records = frameRecords(file, at + HeaderSize);

    Picture picture;
    if (box)
        picture.size =
            QSize(int(pixelsAt96Dpi(box->width(), unitsPerInch)), int(pixelsAt96Dpi(box->height(), unitsPerInch)));
    else
        picture.size = windowExtentOf(records); // no stated size: the window's extent, in pixels
    picture.image = makeCanvas(picture.size);
    QImage scratch(1, 1, QImage::Format_RGB32); // keeps every count checked when nothing is drawn
    // Without a canvas the records still run, against a single pixel, so a malformed one is still
    // found.
    QPainter painter(picture.image.isNull() ? &scratch : &picture.image);
    const QRectF viewport(QPointF(0, 0), picture.image.isNull() ? QSizeF(1, 1) : QSizeF(picture.image.size()));

    GdiPlayer gdi(painter, QTransform(), QSizeF(96 / 25.4, 96 / 25.4), viewport);
    // Must come before playing, as records create and select objects from the start.
    gdi.setObjectTableSize(objects);
    // The starting window maps the box, or the extent found, onto the viewport; window records in
    // the file replace it as they are played.
    if (box) {
        gdi.setWindowOrg(box->topLeft());
        gdi.setWindowExt(box->size());
    } else if (!picture.size.isEmpty()) {
        gdi.setWindowExt(picture.size);
    }
    WmfPlayer player(gdi);
    for (const Record &record : records)
        player.play(record);
    return picture;
}

} // namespace novu::metafile
