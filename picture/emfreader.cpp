// Enhanced metafiles: the header and record framing are checked in full before anything is
// drawn; then every record is played through the GDI player, each count checked against the
// record's own size.

#include "picture/bytereader.h"
#include "picture/gdiplayer.h"
#include "picture/metafiledib.h"
#include "picture/metafilereaders.h"
#include "picture/metafilerecords.h"

#include <vector>

namespace novu::metafile {

namespace {

// The fields that every header is read for end with the device's size in millimetres at bytes 80
// to 87, so nothing shorter than 88 bytes can be accepted.
constexpr qint64 MinHeader = 88;
constexpr qint64 MaxDashEntries = 16; // of a user-styled pen, as GDI takes them

// EMR_POLYDRAW's point types (PT_*).
constexpr quint8 PointCloseFigure = 1, PointLineTo = 2, PointBezierTo = 4, PointMoveTo = 6, PointTypeMask = 6;

struct Record
{
    EmfRecord type;
    // Offsets into it count from the type field, so a record's own parameters start at 8, and the
    // offsets stored inside a record can be used as they are.
    ByteReader data; // the whole record, its type and size included
};

/// The smallest size in bytes a record of the type can have; 8 for types not listed.
// The sizes by record type, one line a size.
// clang-format off
qint64 minimumSize(EmfRecord type)
{
    using enum EmfRecord;
    // Each listed minimum covers the fixed fields that play() and its helpers read from that type,
    // so only the variable parts need a check later. BitBlt's 100 bytes end with the four bitmap
    // offsets and sizes at 84 to 99; StretchBlt's 108 add the source extent at 100. Whoever reads
    // a further fixed field must see that the minimum here still covers it.
    switch (type) {
    case PolyBezier: case Polygon: case Polyline: case PolyBezierTo: case PolylineTo: case PolyBezier16:
    case Polygon16: case Polyline16: case PolyBezierTo16: case PolylineTo16: return 28;
    case PolyPolyline: case PolyPolygon: case PolyPolyline16: case PolyPolygon16: return 32;
    case SetWindowExtEx: case SetWindowOrgEx: case SetViewportExtEx: case SetViewportOrgEx: case SetBrushOrgEx:
    case OffsetClipRgn: case MoveToEx: case ResizePalette: case LineTo: case ExtSelectClipRgn: return 16;
    case Eof: case SetPixelV: case SetPaletteEntries: return 20;
    case SetMapperFlags: case SetMapMode: case SetBkMode: case SetPolyFillMode: case SetRop2: case SetStretchBltMode:
    case SetTextAlign: case SetTextColor: case SetBkColor: case RestoreDc: case SelectObject: case DeleteObject:
    case SelectPalette: case SetArcDirection: case SetMiterLimit: case SelectClipPath: case GdiComment:
    case SetIcmMode: case SetLayout: return 12;
    case SetColorAdjustment: case RoundRect: case FillRgn: case CreateMonoBrush: case CreateDibPatternBrushPt:
        return 32;
    case ExcludeClipRect: case IntersectClipRect: case ScaleViewportExtEx: case ScaleWindowExtEx:
    case CreateBrushIndirect: case Ellipse: case Rectangle: case ExtFloodFill: case FillPath: case StrokeAndFillPath:
    case StrokePath: return 24;
    case SetWorldTransform: return 32;
    case ModifyWorldTransform: return 36;
    case CreatePen: case AngleArc: case PolyDraw: case InvertRgn: case PaintRgn: case PolyDraw16: return 28;
    case Arc: case Chord: case Pie: case ArcTo: case FrameRgn: case PolyTextOutA: case PolyTextOutW: return 40;
    case CreatePalette: return 16;
    case BitBlt: return 100;
    case StretchBlt: case AlphaBlend: case TransparentBlt: return 108;
    case MaskBlt: return 128;
    case PlgBlt: return 140;
    case SetDiBitsToDevice: case ExtTextOutA: case ExtTextOutW: return 76;
    case StretchDiBits: return 80;
    case ExtCreateFontIndirectW: return 104;
    case ExtCreatePen: return 52;
    case GradientFill: return 36;
    default: return 8;
    }
}
// clang-format on

/// Walks the records from the one after the header to EMR_EOF; throws on any framing fault.
std::vector<Record> frameRecords(const ByteReader &file, qint64 first, qint64 end)
{
    std::vector<Record> records;
    qint64 offset = first;
    while (true) {
        // The type and size must fit both the file and `end`, the length the header gives, which
        // may be smaller than the file.
        if (!file.has(offset, 8) || offset + 8 > end)
            fail(); // ran out of records before EMR_EOF
        const auto type = EmfRecord(file.u32(offset));
        const qint64 size = file.u32(offset + 4);
        // A size of at least 8 makes the walk advance: a size of 0 would keep it at the same
        // offset for good. The size is compared with the bytes left before `end`, so the last
        // record cannot reach past it.
        if (size < 8 || size % 4 != 0 || size > end - offset || size < minimumSize(type))
            fail();
        // EMR_EOF has passed the size checks by now but is not stored, and whatever follows it is
        // not looked at.
        if (type == EmfRecord::Eof)
            return records;
        if (type == EmfRecord::Header)
            fail(); // a second header
        // Each record gets a reader of its own extent, so the counts in it are later measured
        // against the record and not against the rest of the file.
        records.push_back(Record{type, file.sub(offset, size)});
        offset += size;
    }
}

QPointF point32(const ByteReader &r, qint64 at)
{
    return QPointF(r.i32(at), r.i32(at + 4));
}
QSizeF size32(const ByteReader &r, qint64 at)
{
    return QSizeF(r.i32(at), r.i32(at + 4));
}
// The two corners are taken as stored and not put in order: a right edge smaller than the left one
// gives a negative width, which is how readEnhancedMetafile() recognises an unusable frame.
QRectF rect32(const ByteReader &r, qint64 at)
{
    return QRectF(point32(r, at), point32(r, at + 8));
}

/// A point count checked against the bytes left after `at`.
qint64 checkedCount(const ByteReader &r, qint64 count, qint64 at, qint64 each)
{
    // Dividing the bytes left gives the number of whole elements that fit: in a 64-byte record
    // with 4-byte elements from 52, (64 - 52) / 4 = 3, so a count of 4 fails. `at` needs its own
    // test, since one byte past the end would give -1 / 4 = 0 and let a count of 0 through.
    if (count < 0 || at > r.size() || count > (r.size() - at) / each)
        fail();
    return count;
}

QPolygonF points(const ByteReader &r, qint64 at, qint64 count, bool small)
{
    const qint64 each = small ? 4 : 8;
    // Checked before the reserve below, so that a count taken from the file cannot ask for more
    // memory than the record's own bytes justify.
    checkedCount(r, count, at, each);
    QPolygonF result;
    result.reserve(count);
    for (qint64 i = 0; i < count; ++i) {
        const qint64 p = at + i * each;
        // The small form packs a point into two signed 16-bit values, 4 bytes in all; both forms
        // end up as the same floating-point points, so the player needs no second set of calls.
        result.append(small ? QPointF(r.i16(p), r.i16(p + 2)) : point32(r, p));
    }
    return result;
}

// The record stores the two-by-two matrix row by row and then the translation, which is the order
// QTransform's six-value constructor takes.
QTransform xform(const ByteReader &r, qint64 at)
{
    return QTransform(r.f32(at), r.f32(at + 4), r.f32(at + 8), r.f32(at + 12), r.f32(at + 16), r.f32(at + 20));
}

/// The rectangles of a RGNDATA block of cb bytes at `at`, in device pixels.
std::vector<QRectF> regionRects(const ByteReader &r, qint64 at, qint64 cb)
{
    std::vector<QRectF> rects;
    // A record may carry no region data at all. That is no fault: the caller passes on an empty
    // list.
    if (cb == 0)
        return rects;
    const ByteReader region = r.sub(at, cb);
    const qint64 headerSize = region.u32(0);
    const qint64 count = region.u32(8);
    // The rectangles start where the header says it ends, so a header size below the 32 bytes of a
    // RGNDATAHEADER would have header fields read as rectangles. With a header of 32 bytes and a
    // count of 2, the block must hold 32 + 2 * 16 = 64 bytes.
    if (headerSize < 32)
        fail();
    checkedCount(region, count, headerSize, 16);
    rects.reserve(size_t(count));
    for (qint64 i = 0; i < count; ++i) {
        const qint64 p = headerSize + 16 * i;
        rects.push_back(
            QRectF(QPointF(region.i32(p), region.i32(p + 4)), QPointF(region.i32(p + 8), region.i32(p + 12))));
    }
    return rects;
}

// Turns one record at a time into calls on the GdiPlayer. Nothing is remembered here between
// records: drawing state, the current path and the objects created live in the GdiPlayer, which is
// held by reference and must outlive this object.
class EmfPlayer
{
public:
    EmfPlayer(GdiPlayer &gdi) : mGdi(gdi) { }
    void play(const Record &record);

private:
    void polyPoly(const ByteReader &r, bool small, bool closed);
    void polyDraw(const ByteReader &r, bool small);
    void createPen(const ByteReader &r);
    void extCreatePen(const ByteReader &r);
    void createBrush(const ByteReader &r);
    void createPatternBrush(const ByteReader &r, EmfRecord type);
    void createFont(const ByteReader &r);
    void textOut(const ByteReader &r, qint64 emrText, bool wide);
    void bitBlt(const ByteReader &r, bool stretch, EmfRecord type);
    void stretchDiBits(const ByteReader &r);
    void setDiBitsToDevice(const ByteReader &r);
    Dib dib(const ByteReader &r, qint64 offBmiAt, quint32 usage);

    GdiPlayer &mGdi;
};

// Records have to be played in file order, because one record sets or creates what a later one
// uses. Fixed fields are read without a check here, as frameRecords() has already refused records
// below minimumSize(). Types without a case are skipped and do not fail the file.
void EmfPlayer::play(const Record &record)
{
    const ByteReader &r = record.data;
    using enum EmfRecord;
    switch (record.type) {
    // In the point records the count is at 24 and the points start at 28; the bounding rectangle
    // at 8 to 23 is not used. The last argument tells 16-bit points from 32-bit ones.
    case PolyBezier: mGdi.polyBezier(points(r, 28, r.u32(24), false)); break;
    case Polygon: mGdi.polygon(points(r, 28, r.u32(24), false)); break;
    case Polyline: mGdi.polyline(points(r, 28, r.u32(24), false)); break;
    case PolyBezierTo: mGdi.polyBezierTo(points(r, 28, r.u32(24), false)); break;
    case PolylineTo: mGdi.polylineTo(points(r, 28, r.u32(24), false)); break;
    case PolyBezier16: mGdi.polyBezier(points(r, 28, r.u32(24), true)); break;
    case Polygon16: mGdi.polygon(points(r, 28, r.u32(24), true)); break;
    case Polyline16: mGdi.polyline(points(r, 28, r.u32(24), true)); break;
    case PolyBezierTo16: mGdi.polyBezierTo(points(r, 28, r.u32(24), true)); break;
    case PolylineTo16: mGdi.polylineTo(points(r, 28, r.u32(24), true)); break;
    case PolyPolyline: polyPoly(r, false, false); break;
    case PolyPolygon: polyPoly(r, false, true); break;
    case PolyPolyline16: polyPoly(r, true, false); break;
    case PolyPolygon16: polyPoly(r, true, true); break;
    case PolyDraw: polyDraw(r, false); break;
    case PolyDraw16: polyDraw(r, true); break;
    case SetWindowExtEx: mGdi.setWindowExt(size32(r, 8)); break;
    case SetWindowOrgEx: mGdi.setWindowOrg(point32(r, 8)); break;
    case SetViewportExtEx: mGdi.setViewportExt(size32(r, 8)); break;
    case SetViewportOrgEx: mGdi.setViewportOrg(point32(r, 8)); break;
    case SetPixelV: mGdi.setPixel(point32(r, 8), colorRef(r.u32(16))); break;
    case SetMapMode: mGdi.setMapMode(int(r.u32(8))); break;
    case SetBkMode: mGdi.setBkMode(int(r.u32(8))); break;
    case SetPolyFillMode: mGdi.setPolyFillMode(int(r.u32(8))); break;
    case SetRop2: mGdi.setRop2(int(r.u32(8))); break;
    case SetTextAlign: mGdi.setTextAlign(r.u32(8)); break;
    case SetTextColor: mGdi.setTextColor(colorRef(r.u32(8))); break;
    case SetBkColor: mGdi.setBkColor(colorRef(r.u32(8))); break;
    case OffsetClipRgn: mGdi.offsetClip(point32(r, 8)); break;
    case MoveToEx: mGdi.moveTo(point32(r, 8)); break;
    case ExcludeClipRect: mGdi.excludeClipRect(rect32(r, 8)); break;
    case IntersectClipRect: mGdi.intersectClipRect(rect32(r, 8)); break;
    case ScaleViewportExtEx: mGdi.scaleViewportExt(r.i32(8), r.i32(12), r.i32(16), r.i32(20)); break;
    case ScaleWindowExtEx: mGdi.scaleWindowExt(r.i32(8), r.i32(12), r.i32(16), r.i32(20)); break;
    case SaveDc: mGdi.saveDc(); break;
    // Read as signed, since a negative number names a saved state relative to the current one.
    case RestoreDc: mGdi.restoreDc(r.i32(8)); break;
    case SetWorldTransform: mGdi.setWorldTransform(xform(r, 8)); break;
    case ModifyWorldTransform: mGdi.modifyWorldTransform(xform(r, 8), r.u32(32)); break;
    case SelectObject: mGdi.selectObject(r.u32(8)); break;
    case CreatePen: createPen(r); break;
    case CreateBrushIndirect: createBrush(r); break;
    case DeleteObject: mGdi.deleteObject(r.u32(8)); break;
    case AngleArc: mGdi.angleArc(point32(r, 8), r.u32(16), r.f32(20), r.f32(24)); break;
    case Ellipse: mGdi.ellipse(rect32(r, 8)); break;
    case Rectangle: mGdi.rectangle(rect32(r, 8)); break;
    case RoundRect: mGdi.roundRect(rect32(r, 8), size32(r, 24)); break;
    case Arc: mGdi.arc(rect32(r, 8), point32(r, 24), point32(r, 32)); break;
    case Chord: mGdi.chord(rect32(r, 8), point32(r, 24), point32(r, 32)); break;
    case Pie: mGdi.pie(rect32(r, 8), point32(r, 24), point32(r, 32)); break;
    case ArcTo: mGdi.arcTo(rect32(r, 8), point32(r, 24), point32(r, 32)); break;
    // The palette's colours are dropped, but an object is still stored under its handle, so that
    // the handle has an entry like that of a pen or brush.
    case CreatePalette: mGdi.putObject(r.u32(8), GdiObject{GdiObject::Other, {}, {}, {}}); break; // palette
    case LineTo: mGdi.lineTo(point32(r, 8)); break;
    case SetArcDirection: mGdi.setArcDirection(int(r.u32(8))); break;
    case BeginPath: mGdi.beginPath(); break;
    case EndPath: mGdi.endPath(); break;
    case CloseFigure: mGdi.closeFigure(); break;
    case FillPath: mGdi.fillPath(); break;
    case StrokeAndFillPath: mGdi.strokeAndFillPath(); break;
    case StrokePath: mGdi.strokePath(); break;
    case SelectClipPath: mGdi.selectClipPath(int(r.u32(8))); break;
    case AbortPath: mGdi.abortPath(); break;
    case FillRgn: mGdi.fillDeviceRects(regionRects(r, 32, r.u32(24)), r.u32(28)); break;
    // Unlike FillRgn, which names a brush by its handle at 28, PaintRgn has no handle, so its
    // region starts four bytes earlier and std::nullopt is passed in place of a brush.
    case PaintRgn: mGdi.fillDeviceRects(regionRects(r, 28, r.u32(24)), std::nullopt); break;
    case ExtSelectClipRgn: mGdi.setDeviceClip(regionRects(r, 16, r.u32(8)), int(r.u32(12))); break;
    case BitBlt: bitBlt(r, false, record.type); break;
    case StretchBlt:
    case AlphaBlend:
    case TransparentBlt: bitBlt(r, true, record.type); break;
    case SetDiBitsToDevice: setDiBitsToDevice(r); break;
    case StretchDiBits: stretchDiBits(r); break;
    case ExtCreateFontIndirectW: createFont(r); break;
    // The text description starts at 36, after the bounds, the graphics mode and two scale
    // factors, none of which are read here.
    case ExtTextOutA: textOut(r, 36, false); break;
    case ExtTextOutW: textOut(r, 36, true); break;
    case CreateMonoBrush:
    case CreateDibPatternBrushPt: createPatternBrush(r, record.type); break;
    case ExtCreatePen: extCreatePen(r); break;
    case PolyTextOutA:
    case PolyTextOutW: {
        // The descriptions lie one after another, 40 bytes each, so the second one starts at 80.
        // textOut() gets the whole record with each of them, because their string and advance
        // offsets count from the record's start.
        const qint64 count = checkedCount(r, r.u32(36), 40, 40);
        for (qint64 i = 0; i < count; ++i)
            textOut(r, 40 + 40 * i, record.type == PolyTextOutW);
        break;
    }
    default: break; // comments (EMF+ included), palettes, colour management, and the rest
    }
}

void EmfPlayer::polyPoly(const ByteReader &r, bool small, bool closed)
{
    // The array of point counts starts at 32 and the points of all shapes follow it directly: with
    // two shapes the points start at 32 + 4 * 2 = 40.
    const qint64 polys = checkedCount(r, r.u32(24), 32, 4);
    const qint64 total = r.u32(28);
    const QPolygonF all = points(r, 32 + 4 * polys, total, small);
    std::vector<QPolygonF> shapes;
    shapes.reserve(size_t(polys));
    qint64 at = 0;
    for (qint64 i = 0; i < polys; ++i) {
        const qint64 n = r.u32(32 + 4 * i);
        // Compared with what is left rather than with the total: for 7 points and counts of 4 and
        // 5, the second shape fails as 5 > 3. Counts that add up to less are accepted, and the
        // points left over are not drawn.
        if (n > total - at)
            fail(); // the counts add up to more points than the record holds
        shapes.push_back(all.mid(at, n));
        at += n;
    }
    if (closed)
        mGdi.polyPolygon(shapes);
    else
        mGdi.polyPolyline(shapes);
}

void EmfPlayer::polyDraw(const ByteReader &r, bool small)
{
    const qint64 count = r.u32(24);
    // points() refuses a count that the record cannot hold, so the offset of the type bytes, which
    // follow the points, is worked out from a count already checked.
    const QPolygonF pts = points(r, 28, count, small);
    const qint64 typesAt = 28 + count * (small ? 4 : 8);
    r.need(typesAt, count);
    for (qint64 i = 0; i < count; ++i) {
        const quint8 kind = r.u8(typesAt + i);
        // The mask leaves out the close bit: a type of 3 gives 3 & 6 = 2, a line, and its lowest
        // bit closes the figure further down. PointMoveTo is 6, both kind bits together, so the
        // kinds must be compared as whole values and not tested bit by bit.
        switch (kind & PointTypeMask) {
        case PointMoveTo: mGdi.moveTo(pts[i]); break;
        case PointLineTo: mGdi.lineTo(pts[i]); break;
        case PointBezierTo:
            // A curve takes three points, this one and the next two; the loop's own step then
            // moves past the third. If fewer than three are left, no curve is drawn and reading
            // goes on with the next point.
            if (i + 2 < count) {
                mGdi.polyBezierTo(pts.mid(i, 3));
                i += 2;
            }
            break;
        default: break;
        }
        // The type is read again because `i` may have moved: for a curve, it is the third point
        // that says whether the figure closes.
        if (r.u8(typesAt + i) & PointCloseFigure)
            mGdi.closeFigure();
    }
}

void EmfPlayer::createPen(const ByteReader &r)
{
    GdiObject pen{GdiObject::Pen, {}, {}, {}};
    pen.pen.width = r.i32(16);
    // The width must be set before this line, since createPenStyle() takes it together with the
    // stored style. The pen's width is a point in the record, of which only x, at 16, is used.
    pen.pen.style = createPenStyle(r.u32(12), pen.pen.width);
    pen.pen.color = colorRef(r.u32(24));
    mGdi.putObject(r.u32(8), pen);
}

void EmfPlayer::extCreatePen(const ByteReader &r)
{
    // All style entries must lie inside the record, even those that are not used because the pen
    // has another style or more than MaxDashEntries of them.
    const qint64 entries = checkedCount(r, r.u32(48), 52, 4); // the style entries
    GdiObject pen{GdiObject::Pen, {}, {}, {}};
    const quint32 style = r.u32(28);
    pen.pen.style = style;
    pen.pen.width = r.u32(32);
    // The type bits tell a geometric pen from a cosmetic one, and a cosmetic pen is the one with
    // none of them set.
    pen.pen.cosmetic = (style & PenTypeMask) == 0;
    if ((style & PenStyleMask) == PenUserStyle) {
        for (qint64 i = 0; i < std::min<qint64>(entries, MaxDashEntries); ++i)
            pen.pen.dashes.push_back(double(r.u32(52 + 4 * i)));
        // A user style without entries has no dash pattern to draw with, so the pen becomes solid;
        // the other style bits are kept.
        if (pen.pen.dashes.empty())
            pen.pen.style = (style & ~quint32(PenStyleMask)) | PenSolid;
    }
    // Tested after the dashes and built from the record's own style again, so that a null brush
    // wins over both a dash pattern and the solid fallback.
    if (r.u32(36) == BrushNull)
        pen.pen.style = (style & ~quint32(PenStyleMask)) | PenNull; // a null brush: the pen draws nothing
    pen.pen.color = colorRef(r.u32(40));
    mGdi.putObject(r.u32(8), pen);
}

void EmfPlayer::createBrush(const ByteReader &r)
{
    GdiObject brush{GdiObject::Brush, {}, {}, {}};
    brush.brush.style = r.u32(12);
    brush.brush.color = colorRef(r.u32(16));
    brush.brush.hatch = r.u32(20);
    mGdi.putObject(r.u32(8), brush);
}

// Decodes the bitmap described by four 32-bit fields from offBmiAt on: offset and size of the
// header with its colour table, then offset and size of the pixels. For a brush, whose fields
// start at 16, these are at 16, 20, 24 and 28. Both offsets count from the start of the record.
Dib EmfPlayer::dib(const ByteReader &r, qint64 offBmiAt, quint32 usage)
{
    const ByteReader info = r.sub(r.u32(offBmiAt), r.u32(offBmiAt + 4));
    const ByteReader bits = r.sub(r.u32(offBmiAt + 8), r.u32(offBmiAt + 12));
    return decodeDib(info, bits, usage);
}

void EmfPlayer::createPatternBrush(const ByteReader &r, EmfRecord type)
{
    GdiObject brush{GdiObject::Brush, {}, {}, {}};
    brush.brush.style = BrushPattern;
    brush.brush.color = Qt::black;
    // Decoded as an ordinary bitmap for both types, so that a CreateMonoBrush whose data gives no
    // monochrome pattern below still has this one.
    brush.brush.pattern = dib(r, 16, r.u32(12)).image;
    if (type == EmfRecord::CreateMonoBrush) {
        // A one-bit bitmap takes the colours of the device context, whatever its own table says.
        QImage mono = monochromePattern(r.sub(r.u32(16), r.u32(20)), r.sub(r.u32(24), r.u32(28)));
        if (!mono.isNull()) {
            brush.brush.pattern = std::move(mono);
            brush.brush.monochrome = true;
        }
    }
    mGdi.putObject(r.u32(8), brush);
}

void EmfPlayer::createFont(const ByteReader &r)
{
    GdiObject font{GdiObject::Font, {}, {}, {}};
    FontInfo &f = font.font;
    f.height = r.i32(12);
    f.width = r.i32(16);
    // The angle is in tenths of a degree, and whole turns are dropped: 4500 becomes 900, a quarter
    // turn. The sign stays, so -900 remains -900.
    f.escapement = r.i32(20) % 3600;
    f.weight = r.i32(28);
    f.italic = r.u8(32) != 0;
    f.underline = r.u8(33) != 0;
    f.strikeOut = r.u8(34) != 0;
    f.charset = r.u8(35);
    f.pitchAndFamily = r.u8(39);
    // The face name is a fixed field of 32 UTF-16 units that ends at the first zero, or after all
    // 32 if there is none. It ends at byte 40 + 64 = 104, the minimum size of this record.
    for (qint64 i = 0; i < 32; ++i) {
        const quint16 c = r.u16(40 + 2 * i);
        if (c == 0)
            break;
        f.face.append(QChar(c));
    }
    mGdi.putObject(r.u32(8), font);
}

// Reads the text description at `at`, which may be the record's only one or one of several, and
// hands it to the player as one TextRun. The string and advance offsets in it count from the start
// of `r`, not from `at`.
void EmfPlayer::textOut(const ByteReader &r, qint64 at, bool wide)
{
    TextRun run;
    run.reference = point32(r, at);
    const qint64 chars = r.u32(at + 8);
    const qint64 offString = r.u32(at + 12);
    run.options = r.u32(at + 16);
    run.rect = rect32(r, at + 20);
    const qint64 offDx = r.u32(at + 36);
    checkedCount(r, chars, offString, wide ? 2 : 1);
    if (wide) {
        for (qint64 i = 0; i < chars; ++i)
            run.text.append(QChar(r.u16(offString + 2 * i)));
    } else {
        // The bytes mean nothing without the character set of the font selected at this moment, so
        // the records that create and select the font must have been played before.
        run.text = decodeAnsi(r.bytes(offString, chars), mGdi.currentFont().charset);
    }
    // An offset of 0 means that the record gives no advances; the run's list then stays empty.
    if (offDx != 0 && chars > 0) {
        // With pairs, each step of 8 bytes holds x and then y. Only the x advance is kept, but the
        // check covers the pairs in full.
        const qint64 step = (run.options & 0x2000) ? 8 : 4; // ETO_PDY: x and y advances
        checkedCount(r, chars, offDx, step);
        run.advances.reserve(size_t(chars));
        for (qint64 i = 0; i < chars; ++i)
            run.advances.push_back(r.i32(offDx + step * i));
    }
    // Trailing zero characters are cut off together with their advances, so that the two lists
    // stay matched from the front.
    while (!run.text.isEmpty() && run.text.back() == QChar(0)) {
        run.text.chop(1);
        if (!run.advances.empty())
            run.advances.pop_back();
    }
    // Four Shift-JIS bytes that form two characters come with four advances, which cannot be
    // assigned to two characters, so all of them are dropped. Wide text has one advance for each
    // UTF-16 unit and needs no such test.
    if (!wide && run.advances.size() > size_t(run.text.size()))
        run.advances.clear(); // multi-byte characters: one advance a byte, not a character
    mGdi.text(run);
}

void EmfPlayer::bitBlt(const ByteReader &r, bool stretch, EmfRecord type)
{
    const QRectF dest(QPointF(r.i32(24), r.i32(28)), size32(r, 32));
    // The field at 40 depends on the type: a raster operation for BitBlt and StretchBlt, the blend
    // function for AlphaBlend, the transparent colour for TransparentBlt. Only in the first two
    // may it reach the player as an operation.
    const quint32 rop = r.u32(40);
    const QPointF sourceAt = point32(r, 44);
    const quint32 usage = r.u32(80);
    // A header size of 0 means that there is no source bitmap. The two plain blits can still fill
    // the rectangle by their raster operation; the other two have nothing to draw without a
    // source.
    if (r.u32(88) == 0) {
        if (type == EmfRecord::BitBlt || type == EmfRecord::StretchBlt)
            mGdi.patBlt(dest, rop);
        return;
    }
    const Dib bitmap = dib(r, 84, usage);
    // BitBlt does not scale and stores no source extent; its record may end at 100, where the
    // others keep theirs.
    const QSizeF sourceSize = stretch ? size32(r, 100) : dest.size();
    QImage image = bitmap.image;
    double opacity = 1.0;
    quint32 drawRop = rop;
    if (type == EmfRecord::AlphaBlend) {
        // The constant alpha is in bits 16 to 23: 0x00800000 gives 128 / 255, about half opaque.
        opacity = ((rop >> 16) & 0xff) / 255.0; // BLENDFUNCTION's constant alpha
        drawRop = SrcCopy;
    } else if (type == EmfRecord::TransparentBlt && !image.isNull()) {
        // The key colour is cut out by writing fully transparent pixels, which needs a format with
        // an alpha channel. The comparison masks alpha off, because the opaque pixels carry 0xff
        // there and the key does not.
        image = image.convertToFormat(QImage::Format_ARGB32);
        const QRgb key = colorRef(rop).rgb() & 0xffffff;
        for (int y = 0; y < image.height(); ++y) {
            auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x)
                if ((line[x] & 0xffffff) == key)
                    line[x] = 0;
        }
        drawRop = SrcCopy;
    }
    mGdi.drawImage(dest, image, QRectF(sourceAt, sourceSize), drawRop, opacity);
}

void EmfPlayer::stretchDiBits(const ByteReader &r)
{
    // The destination's corner is at 24 but its size only at 72, after the raster operation; the
    // extent at 40 is that of the source.
    const QRectF dest(QPointF(r.i32(24), r.i32(28)), size32(r, 72));
    const quint32 rop = r.u32(68);
    if (r.u32(52) == 0) {
        mGdi.patBlt(dest, rop);
        return;
    }
    const Dib bitmap = dib(r, 48, r.u32(64));
    QRectF source(point32(r, 32), size32(r, 40));
    // For a bottom-up bitmap the source's y counts from the bottom row, while the decoded image
    // has its top row first. In an image 100 rows high, a source of 20 rows at y = 10 starts at
    // 100 - 10 - 20 = 70. A null image has no height to count from.
    if (bitmap.bottomUp && !bitmap.image.isNull())
        source.moveTop(bitmap.image.height() - source.top() - source.height());
    mGdi.drawImage(dest, bitmap.image, source, rop);
}

void EmfPlayer::setDiBitsToDevice(const ByteReader &r)
{
    // This record has no raster operation that could paint without a source, so without a bitmap
    // nothing is drawn, unlike in stretchDiBits().
    if (r.u32(52) == 0)
        return;
    const QSizeF size = size32(r, 40);
    // One size serves both rectangles: the pixels are copied without scaling.
    const QRectF dest(QPointF(r.i32(24), r.i32(28)), size);
    const Dib bitmap = dib(r, 48, r.u32(64));
    QRectF source(point32(r, 32), size);
    if (bitmap.bottomUp && !bitmap.image.isNull())
        source.moveTop(bitmap.image.height() - source.top() - source.height());
    mGdi.drawImage(dest, bitmap.image, source, SrcCopy);
}

} // namespace

Picture readEnhancedMetafile(const QByteArray &bytes)
{
    const ByteReader file(bytes.constData(), bytes.size());
    if (file.size() < MinHeader || EmfRecord(file.u32(0)) != EmfRecord::Header)
        fail();
    const qint64 headerSize = file.u32(4);
    if (headerSize < MinHeader || headerSize % 4 != 0 || headerSize > file.size())
        fail();
    const ByteReader header = file.sub(0, headerSize);
    if (header.u32(EnhancedSignatureOffset) != EnhancedSignature)
        fail();
    // The header states the metafile's own length. The file may be longer, and the bytes after
    // that length are ignored, but it may not be shorter.
    const qint64 totalBytes = header.u32(48);
    if (totalBytes < headerSize || totalBytes > file.size())
        fail();
    const qint64 descriptionChars = header.u32(60);
    const qint64 descriptionAt = header.u32(64);
    // The description is not used, but its UTF-16 text, two bytes a character, must lie inside the
    // header.
    if (descriptionChars != 0)
        header.need(descriptionAt, descriptionChars * 2);
    // The header's extension (a pixel format descriptor) is there only when the description,
    // if any, starts after it.
    const bool extended = headerSize >= 100 && (descriptionChars == 0 || descriptionAt >= 100);
    // Fields at 88 and 92 exist only in a header of 100 bytes or more; if the description starts
    // at 88, for instance, its text would be read here as a size and an offset.
    if (extended && header.u32(88) != 0)
        header.need(header.u32(92), header.u32(88));

    const QRectF frame = rect32(header, 24);
    const QSizeF devicePixels = size32(header, 72);
    const QSizeF deviceMm = size32(header, 80);
    // These sizes become divisors in the scale computed below, so a zero or negative one has to
    // fail first.
    if (frame.width() <= 0 || frame.height() <= 0 || devicePixels.width() <= 0 || devicePixels.height() <= 0
        || deviceMm.width() <= 0 || deviceMm.height() <= 0)
        fail();

    // The whole file is framed before the canvas is made, so a broken record chain fails without
    // any drawing.
    const std::vector<Record> records = frameRecords(file, headerSize, totalBytes);

    Picture picture;
    // The frame is in hundredths of a millimetre, 2540 to the inch: a frame 2540 units wide makes
    // an image 96 pixels wide.
    picture.size =
        QSize(int(pixelsAt96Dpi(qint64(frame.width()), 2540)), int(pixelsAt96Dpi(qint64(frame.height()), 2540)));
    picture.image = makeCanvas(picture.size);
    QImage scratch(1, 1, QImage::Format_RGB32); // keeps every count checked when nothing is drawn
    QPainter painter(picture.image.isNull() ? &scratch : &picture.image);

    // The frame, in the recording device's pixels, fills the image.
    const double pxPerHundredthX = devicePixels.width() / (deviceMm.width() * 100);
    const double pxPerHundredthY = devicePixels.height() / (deviceMm.height() * 100);
    // A device 1920 pixels and 480 mm wide has 1920 / 48000 = 0.04 pixels per hundredth of a
    // millimetre, so a frame that starts at 1000 starts at device pixel 40.
    const QRectF frameDevice(frame.left() * pxPerHundredthX, frame.top() * pxPerHundredthY,
                             frame.width() * pxPerHundredthX, frame.height() * pxPerHundredthY);
    const QSizeF target = picture.image.isNull() ? QSizeF(1, 1) : QSizeF(picture.image.size());
    // QTransform applies the left factor first: the frame's corner is moved to the origin and the
    // result is then scaled. With a frame from 40, 400 device pixels wide, and an image 200 wide,
    // x = 240 becomes 200 and then 100.
    const QTransform deviceToImage = QTransform::fromTranslate(-frameDevice.left(), -frameDevice.top())
        * QTransform::fromScale(target.width() / frameDevice.width(), target.height() / frameDevice.height());

    GdiPlayer gdi(painter, deviceToImage,
                  QSizeF(devicePixels.width() / deviceMm.width(), devicePixels.height() / deviceMm.height()));
    // The header's handle count has to be set before the first record is played, since records
    // store and select objects by handle.
    gdi.setObjectTableSize(header.u16(56));
    EmfPlayer player(gdi);
    for (const Record &record : records)
        player.play(record);
    return picture;
}

} // namespace novu::metafile
