/*
 * Plays GDI-style drawing calls onto a QPainter, with the device context kept in mDc and created
 * objects in mObjects. Mapping changes go through updateTransform(), which rebuilds mTransform.
 * Shapes are built as logical paths and handed to draw(), which either gathers them into the open
 * path or passes them to paint(). Strokes, text and bitmaps go through QPainter, while brush fills
 * are scan-converted and written straight into the target QImage, so the clip in mDc has to reach
 * both routes. Work is charged against one budget, and once that is overspent charge() keeps
 * refusing.
 */
#include "picture/gdiplayer.h"

#include "picture/dib.h"
#include "picture/fontfaces.h"
#include "picture/renderlimits.h"
#include "picture/scanlinefill.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

namespace novu::metafile {

namespace {

// Bounds the memory that object indices read from a record can claim: putObject() grows the table
// up to the index it is given.
constexpr qsizetype MaxObjects = 65536;
constexpr qsizetype MaxSavedStates = 4096;
constexpr double MaxCoordinate = 1e7; // image pixels; beyond this a shape is treated as degenerate
// A clip of more rectangles than this is replaced by its bounding rectangle in combineClip(),
// which keeps the cost of cutting rows by the clip bounded.
constexpr int MaxClipRects = 4096;
constexpr int MaxRegionRuns = 200000;
constexpr double MaxPenWidth = 10000;   // image pixels
constexpr double MinDashPeriod = 2;     // image pixels of a user-styled pen's whole pattern
constexpr qint64 MaxPatternSide = 4096; // pixels of a one-bit pattern brush
// What drawing costs against the work budget, in pixels filled: each record, each point of a
// shape, each crossing of an edge with a pixel row, each pixel a line passes (dashes cost the
// dasher's work too) and each clip rectangle a row is cut by.
constexpr double OperationCost = 64;
// These weigh work that area alone misses: a shape with many tiny edges covers few pixels but
// still costs time per point and per row crossed.
constexpr double ElementCost = 16;
constexpr double CrossingCost = 8;
constexpr double StrokeCost = 2;
constexpr double DashedStrokeCost = 6;
constexpr double ClipRectCost = 2;
// A right-to-left run is stretched to its stored extent, at most this much either way: GDI only
// spaces the glyphs, and Qt's glyph cache crashes on glyphs drawn thousands of times wider than high.
constexpr double MaxTextStretch = 8;

// The alignment values share bits: TaCenter (6) contains TaRight (2), and TaBaseline (24) contains
// TaBottom (8). Test them by masking with TaHorizontal or TaVertical and comparing the whole
// result, not by testing a single bit.
constexpr quint32 TaUpdateCp = 1, TaHorizontal = 6, TaRight = 2, TaCenter = 6, TaVertical = 24, TaBottom = 8,
                  TaBaseline = 24;
constexpr quint32 EtoOpaque = 2, EtoClipped = 4, EtoGlyphIndex = 0x10;

constexpr quint32 EtoRtlReading = 0x80, TaRtlReading = 0x100;
constexpr size_t MaxFamiliesKept = 256; // distinct faces a picture's mapping is remembered for

Qt::FillRule qtFillRule(int polyFillMode)
{
    return polyFillMode == FillWinding ? Qt::WindingFill : Qt::OddEvenFill;
}

/// Whether any character is of a right-to-left script (or forces right-to-left order).
bool hasRightToLeft(const QString &text)
{
    // Going through UCS-4 joins surrogate pairs first, so that letters outside the basic plane are
    // classified by their real code point and not as lone surrogates.
    for (char32_t c : QStringView(text).toUcs4()) {
        switch (QChar::direction(c)) {
        case QChar::DirR:
        case QChar::DirAL:
        case QChar::DirRLE:
        case QChar::DirRLO:
        case QChar::DirRLI: return true;
        default: break;
        }
    }
    return false;
}

// Besides infinities and NaN this refuses entries above 1e12 in size, which leaves room for
// multiplying transforms together before the result overflows a double.
bool finite(const QTransform &t)
{
    const double v[] = {t.m11(), t.m12(), t.m13(), t.m21(), t.m22(), t.m23(), t.m31(), t.m32(), t.m33()};
    for (double x : v)
        if (!std::isfinite(x) || std::abs(x) > 1e12)
            return false;
    return true;
}

// Checks for finite values first and then that all four edges lie within MaxCoordinate. Callers
// use it before they convert to integer pixels or size any work from the rectangle.
bool sane(const QRectF &r)
{
    return std::isfinite(r.left()) && std::isfinite(r.top()) && std::isfinite(r.width()) && std::isfinite(r.height())
        && std::abs(r.left()) < MaxCoordinate && std::abs(r.top()) < MaxCoordinate
        && std::abs(r.right()) < MaxCoordinate && std::abs(r.bottom()) < MaxCoordinate;
}

/// How much the transform shrinks a length at most: the smaller singular value of its linear part.
double smallestScale(const QTransform &t)
{
    // For a 2x2 matrix the squared singular values follow from the sum of squares and the
    // determinant. Scaling by 4 and 0.5 gives sum 16.25 and det 2, so the larger is sqrt((16.25 +
    // 15.75) / 2) = 4 and the smaller 2 / 4 = 0.5. The max() keeps rounding from putting a
    // negative number under the root.
    const double sum = t.m11() * t.m11() + t.m12() * t.m12() + t.m21() * t.m21() + t.m22() * t.m22();
    const double det = std::abs(t.m11() * t.m22() - t.m12() * t.m21());
    const double largest = std::sqrt((sum + std::sqrt(std::max(0.0, sum * sum - 4 * det * det))) / 2);
    return largest > 0 ? det / largest : 0;
}

QColor stockGrey(int level)
{
    return QColor(level, level, level);
}

BrushInfo stockBrush(quint32 style, QColor color)
{
    BrushInfo brush;
    brush.style = style;
    brush.color = color;
    return brush;
}

QPainterPath rectPath(QRectF box)
{
    QPainterPath path;
    path.addRect(box.normalized());
    return path;
}

} // namespace

// A dashed style holds only for pens up to one unit wide; wider ones turn solid while the cap and
// join bits stay. So PenDash with width 3 becomes PenSolid, and with width 1 or 0 it remains
// PenDash. PenUserStyle is not among the styles changed.
quint32 createPenStyle(quint32 style, double width)
{
    const quint32 line = style & PenStyleMask;
    const bool dashed = line == PenDash || line == PenDot || line == PenDashDot || line == PenDashDotDot;
    return dashed && std::abs(width) > 1 ? (style & ~quint32(PenStyleMask)) | PenSolid : style;
}

QImage monochromePattern(const ByteReader &info, const ByteReader &bits)
{
    const dib::Header header = dib::readHeader(info);
    // The limits on width and height are checked before the size of the bits is worked out, and
    // that size is checked against the reader before any row is copied. A null image is the answer
    // to whatever fails here.
    if (header.bitCount != 1 || header.compression != dib::Rgb || header.planes != 1 || header.width <= 0
        || header.width > MaxPatternSide || header.rows() == 0 || header.rows() > MaxPatternSide
        || !bits.has(0, header.stride() * header.rows()))
        return QImage();
    QImage pattern(int(header.width), int(header.rows()), QImage::Format_Mono);
    if (pattern.isNull())
        return pattern;
    // The two colours are placeholders: brushTile() swaps in the text and background colours in
    // force when the brush is used.
    pattern.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    // The bytes that hold pixels, without the padding counted in stride(): a row 10 pixels wide
    // has 2 of them. Only these are copied, since the image's rows have a padding of their own.
    const qint64 rowBytes = (header.width + 7) / 8;
    for (qint64 y = 0; y < header.rows(); ++y) {
        const qint64 source = header.height > 0 ? header.rows() - 1 - y : y; // bottom row first unless negative
        std::memcpy(pattern.scanLine(int(y)), bits.data() + source * header.stride(), size_t(rowBytes));
    }
    return pattern;
}

QImage monochromePackedPattern(const ByteReader &packed)
{
    const dib::Header header = dib::readHeader(packed);
    if (header.bitCount != 1 || header.width <= 0 || header.width > MaxPatternSide || header.rows() > MaxPatternSide)
        return QImage();
    // A one-bit image has two colours, so a stored count of 0 or one above 2 is read as 2.
    const qint64 colours = header.coloursUsed > 0 && header.coloursUsed <= 2 ? header.coloursUsed : 2;
    const qint64 bitsBytes = header.stride() * header.rows();
    // Where the bits start if the whole colour table is there. With a 40-byte header, 4-byte
    // entries and 32 bytes of bits that is 48. A record of 76 bytes then leaves only 28 after it,
    // so the bits are taken from the end instead, at 76 - 32 = 44, which is still behind the
    // header.
    qint64 bitsAt = header.colourTableOffset() + header.colourEntrySize() * colours;
    // Writers often store fewer colours than the header implies; the bits then end the record.
    if (packed.size() - bitsAt < bitsBytes && packed.size() - bitsBytes >= header.size)
        bitsAt = packed.size() - bitsBytes;
    if (bitsAt > packed.size())
        return QImage();
    return monochromePattern(packed.sub(0, header.size), packed.sub(bitsAt, packed.size() - bitsAt));
}

GdiPlayer::GdiPlayer(QPainter &painter, const QTransform &deviceToImage, QSizeF pixelsPerMm,
                     std::optional<QRectF> fixedViewport)
    : mPainter(painter), mDeviceToImage(deviceToImage), mPixelsPerMm(pixelsPerMm), mFixedViewport(fixedViewport),
      mWorkLeft(WorkBudget)
{
    // Without a device the size is invalid and the rectangle empty, which makes updateTransform()
    // mark the mapping unusable.
    mImageRect =
        QRect(QPoint(0, 0), painter.device() ? QSize(painter.device()->width(), painter.device()->height()) : QSize());
    // Fills need direct access to pixels. On a device that is not a QImage mCanvas is not set
    // here, and fillWithBrush() returns without drawing while strokes still go through the
    // painter.
    if (painter.device() && painter.device()->devType() == QInternal::Image)
        mCanvas = static_cast<QImage *>(painter.device());
    mDc.brush.style = BrushSolid;
    mDc.brush.color = DefaultBrushColor;
    // With a fixed viewport the caller decides where the picture lands. The map mode is then
    // anisotropic and calls that set the mode or the viewport are ignored, so the record's window
    // origin and extent alone place the drawing. Window and viewport start equal, a scale of 1.
    if (mFixedViewport) {
        mDc.mapMode = MapAnisotropic;
        mDc.viewportOrg = mFixedViewport->topLeft();
        mDc.viewportExt = mFixedViewport->size();
        mDc.windowExt = mFixedViewport->size();
    }
    mPainter.setRenderHint(QPainter::Antialiasing, false);
    mPainter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    updateTransform();
}

// ---- Transforms ----------------------------------------------------------------------------

QTransform GdiPlayer::pageTransform() const
{
    double sx = 1, sy = 1;
    const double px = mPixelsPerMm.width(), py = mPixelsPerMm.height();
    switch (mDc.mapMode) {
    case MapLoMetric:
        sx = px / 10;
        sy = -py / 10;
        break;
    case MapHiMetric:
        sx = px / 100;
        sy = -py / 100;
        break;
    case MapLoEnglish:
        sx = px * 0.254;
        sy = -py * 0.254;
        break;
    case MapHiEnglish:
        sx = px * 0.0254;
        sy = -py * 0.0254;
        break;
    case MapTwips:
        sx = px * 25.4 / 1440;
        sy = -py * 25.4 / 1440;
        break;
    case MapIsotropic:
    case MapAnisotropic:
        // setWindowExt() refuses a zero side, which would be a division by zero here. The quotient
        // keeps the signs of both extents, so a negative one mirrors its axis.
        sx = mDc.viewportExt.width() / mDc.windowExt.width();
        sy = mDc.viewportExt.height() / mDc.windowExt.height();
        if (mDc.mapMode == MapIsotropic) {
            // Both axes take the smaller scale but keep their own sign. A window of 100 by 100 on
            // a viewport of 200 by -50 gives 2 and -0.5, which become 0.5 and -0.5.
            const double m = std::min(std::abs(sx), std::abs(sy));
            sx = std::copysign(m, sx);
            sy = std::copysign(m, sy);
        }
        break;
    default: break;
    }
    return QTransform::fromTranslate(-mDc.windowOrg.x(), -mDc.windowOrg.y()) * QTransform::fromScale(sx, sy)
        * QTransform::fromTranslate(mDc.viewportOrg.x(), mDc.viewportOrg.y());
}

void GdiPlayer::updateTransform()
{
    // Qt multiplies row vectors, so the leftmost transform is applied first: world, then page,
    // then device to image. Whatever changes mDc.world, the map mode, an origin or an extent has
    // to call this afterwards, or drawing goes on with the old mapping.
    mTransform = mDc.world * pageTransform() * mDeviceToImage;
    // A mapping that squeezes the plane to a line has a determinant near zero and could not be
    // inverted, which text() needs to do for the current position.
    mUsable = finite(mTransform) && std::abs(mTransform.determinant()) > 1e-18 && !mImageRect.isEmpty();
}

// The square root of the area scale, a single factor for lengths when the axes differ: scales of 4
// and 1 give 2. Pen widths and dash lengths use it.
double GdiPlayer::lineScale() const
{
    return std::sqrt(std::abs(mTransform.determinant()));
}

void GdiPlayer::saveDc()
{
    // Past the limit a save is dropped without a trace, so later relative restores count from the
    // states that were kept.
    if (qsizetype(mSaved.size()) < MaxSavedStates)
        mSaved.push_back(mDc);
}

// A negative number counts back from the newest state and a positive one counts from 1 at the
// oldest. With three states saved, -1 restores index 2 and 2 restores index 1. Zero and numbers
// outside the stack change nothing.
void GdiPlayer::restoreDc(int which)
{
    const qsizetype depth = qsizetype(mSaved.size());
    qsizetype target = which < 0 ? depth + which : qsizetype(which) - 1; // index of the state to restore
    if (which == 0 || target < 0 || target >= depth)
        return;
    mDc = mSaved[size_t(target)];
    // The restored state is dropped together with the ones saved after it, so it can't be restored
    // twice.
    mSaved.resize(size_t(target));
    // mTransform and the painter's clip are derived from mDc but not part of it, so both must be
    // rebuilt after the whole context is replaced.
    updateTransform();
    applyClip();
}

void GdiPlayer::setMapMode(int mode)
{
    if (mFixedViewport || mode < MapText || mode > MapAnisotropic)
        return;
    mDc.mapMode = mode;
    updateTransform();
}

void GdiPlayer::setWindowOrg(QPointF org)
{
    mDc.windowOrg = org;
    updateTransform();
}

void GdiPlayer::setWindowExt(QSizeF ext)
{
    // Extents have an effect only in the two modes with free scaling; in the others the scale
    // comes from pageTransform() alone and the call is ignored, as is one with a zero side.
    if (ext.width() == 0 || ext.height() == 0 || (mDc.mapMode != MapIsotropic && mDc.mapMode != MapAnisotropic))
        return;
    mDc.windowExt = ext;
    updateTransform();
}

void GdiPlayer::setViewportOrg(QPointF org)
{
    if (mFixedViewport)
        return;
    mDc.viewportOrg = org;
    updateTransform();
}

void GdiPlayer::setViewportExt(QSizeF ext)
{
    if (mFixedViewport || ext.width() == 0 || ext.height() == 0
        || (mDc.mapMode != MapIsotropic && mDc.mapMode != MapAnisotropic))
        return;
    mDc.viewportExt = ext;
    updateTransform();
}

void GdiPlayer::offsetWindowOrg(QPointF delta)
{
    // The relative setters go through the absolute ones, so that the fixed viewport, the map mode
    // and the zero checks are enforced in one place.
    setWindowOrg(mDc.windowOrg + delta);
}
void GdiPlayer::offsetViewportOrg(QPointF delta)
{
    setViewportOrg(mDc.viewportOrg + delta);
}

void GdiPlayer::scaleWindowExt(double xNum, double xDenom, double yNum, double yDenom)
{
    if (xDenom == 0 || yDenom == 0)
        return;
    setWindowExt(QSizeF(mDc.windowExt.width() * xNum / xDenom, mDc.windowExt.height() * yNum / yDenom));
}

void GdiPlayer::scaleViewportExt(double xNum, double xDenom, double yNum, double yDenom)
{
    if (xDenom == 0 || yDenom == 0)
        return;
    setViewportExt(QSizeF(mDc.viewportExt.width() * xNum / xDenom, mDc.viewportExt.height() * yNum / yDenom));
}

void GdiPlayer::setWorldTransform(const QTransform &world)
{
    if (!finite(world))
        return;
    mDc.world = world;
    updateTransform();
}

// With Qt's row vectors a left multiply makes xform act before the present world transform and a
// right multiply makes it act after. An unknown mode leaves everything as it was.
void GdiPlayer::modifyWorldTransform(const QTransform &xform, quint32 mode)
{
    if (!finite(xform))
        return;
    switch (mode) {
    case WorldIdentity: mDc.world = QTransform(); break;
    case WorldLeftMultiply: mDc.world = xform * mDc.world; break;
    case WorldRightMultiply: mDc.world = mDc.world * xform; break;
    case WorldSet: mDc.world = xform; break;
    default: return;
    }
    // Two finite matrices can still multiply to entries beyond the limit of finite(). The world
    // then falls back to identity, since later multiplications would carry the bad values on.
    if (!finite(mDc.world))
        mDc.world = QTransform();
    updateTransform();
}

// ---- Objects -------------------------------------------------------------------------------

void GdiPlayer::setObjectTableSize(qsizetype size)
{
    mObjects.assign(size_t(std::clamp<qsizetype>(size, 0, MaxObjects)), GdiObject{});
    mFreeSlots.clear();
    mSlotsUsed = 0;
}

// Stores at an index chosen by the caller, replacing what is there and growing the table if
// needed. It leaves mSlotsUsed and mFreeSlots alone, which belong to the automatic numbering of
// addObject().
void GdiPlayer::putObject(quint32 index, GdiObject object)
{
    if (index >= quint32(MaxObjects))
        return;
    if (index >= mObjects.size())
        mObjects.resize(index + 1);
    mObjects[index] = std::move(object);
}

// Numbers objects in order of creation and reuses freed slots before taking a new one. Three
// objects get 0, 1 and 2; after 1 is deleted the next object gets 1 and the one after that 3.
// Later records refer to objects by these numbers, so skipping a creation would shift the numbers
// that follow.
void GdiPlayer::addObject(GdiObject object)
{
    quint32 index;
    if (!mFreeSlots.empty()) {
        index = *mFreeSlots.begin();
        mFreeSlots.erase(mFreeSlots.begin());
    } else if (mSlotsUsed < quint32(MaxObjects)) {
        index = mSlotsUsed++;
    } else {
        return; // a full table: the object is lost, as a failed creation would be
    }
    putObject(index, std::move(object));
}

void GdiPlayer::selectObject(quint32 index)
{
    // Indices with the stock flag name built-in objects and never touch the table. Stock pens have
    // width 0, which qtPen() turns into a one-pixel line.
    if (index & StockObjectFlag) {
        using enum StockObject;
        switch (StockObject(index & ~StockObjectFlag)) {
        case WhiteBrush: mDc.brush = stockBrush(BrushSolid, Qt::white); break;
        case LtGrayBrush: mDc.brush = stockBrush(BrushSolid, stockGrey(0xc0)); break;
        case GrayBrush: mDc.brush = stockBrush(BrushSolid, stockGrey(0x80)); break;
        case DkGrayBrush: mDc.brush = stockBrush(BrushSolid, stockGrey(0x40)); break;
        case BlackBrush: mDc.brush = stockBrush(BrushSolid, Qt::black); break;
        case NullBrush: mDc.brush = stockBrush(BrushNull, Qt::black); break;
        case WhitePen: mDc.pen = PenInfo{PenSolid, 0, Qt::white, false, {}}; break;
        case BlackPen: mDc.pen = PenInfo{PenSolid, 0, Qt::black, false, {}}; break;
        case NullPen: mDc.pen = PenInfo{PenNull, 0, Qt::black, false, {}}; break;
        case OemFixedFont:
        case AnsiFixedFont:
        case AnsiVarFont:
        case SystemFont:
        case DeviceDefaultFont:
        case SystemFixedFont:
        case DefaultGuiFont: mDc.font = FontInfo{}; break;
        case DcBrush: mDc.brush = stockBrush(BrushSolid, DefaultBrushColor); break;
        case DcPen: mDc.pen = PenInfo{PenSolid, 0, DefaultPenColor, false, {}}; break;
        default: break;
        }
        return;
    }
    if (index >= mObjects.size())
        return;
    // The parts are copied into mDc, so deleting or replacing the table entry afterwards leaves
    // the selected pen, brush or font as it is. An empty slot selects nothing.
    const GdiObject &object = mObjects[index];
    switch (object.kind) {
    case GdiObject::Pen: mDc.pen = object.pen; break;
    case GdiObject::Brush: mDc.brush = object.brush; break;
    case GdiObject::Font: mDc.font = object.font; break;
    default: break;
    }
}

void GdiPlayer::deleteObject(quint32 index)
{
    if (index >= mObjects.size() || mObjects[index].kind == GdiObject::Empty)
        return;
    mObjects[index] = GdiObject{};
    // Only slots handed out by addObject() go back to the free list. An object put at an explicit
    // index beyond mSlotsUsed would otherwise be offered again by the automatic numbering.
    if (index < mSlotsUsed)
        mFreeSlots.insert(index);
}

// ---- Painting ------------------------------------------------------------------------------

bool GdiPlayer::charge(double cost)
{
    mWorkLeft -= cost;
    if (mWorkLeft < 0)
        mOutOfWork = true;
    return !mOutOfWork;
}

double GdiPlayer::clipCost(const QRectF &visible) const
{
    // Every row drawn through a clip of many rectangles is cut by the ones it crosses.
    const int rects = mDc.clip ? mDc.clip->rectCount() : 1;
    if (rects <= 1 || visible.isEmpty())
        return 0;
    // A row can't be cut by more rectangles than it has pixels, hence the min(). Ten clip
    // rectangles over a visible area of 100 by 50 cost 50 * 10 * 2 = 1000.
    return std::ceil(visible.height()) * std::min(double(rects), std::ceil(visible.width())) * ClipRectCost;
}

bool GdiPlayer::spendArea(const QRectF &imageBounds, double elements)
{
    if (!sane(imageBounds))
        return false;
    // Only the part inside the image counts as area. A single pixel inside it, with one element
    // and a simple clip, costs 1 + 16 + 64 = 81.
    const QRectF visible = imageBounds.intersected(QRectF(mImageRect));
    return charge(visible.width() * visible.height() + clipCost(visible) + ElementCost * elements + OperationCost);
}

// Checks a path's place and charges for its stroke; false means that nothing may be drawn. A path
// that reaches beyond MaxCoordinate in image pixels is refused as a whole, before any cost is
// taken.
bool GdiPlayer::spend(const QPainterPath &path, int paintWhat, bool deviceSpace)
{
    const QRectF bounds = deviceSpace ? path.boundingRect() : mTransform.mapRect(path.boundingRect());
    if (!sane(bounds.adjusted(-1, -1, 1, 1)))
        return false;
    // A fill counts its own work, edge by edge and row by row (fillWithBrush).
    if (!(paintWhat & Stroke) || (mDc.pen.style & PenStyleMask) == PenNull)
        return charge(OperationCost);
    const double penWidth =
        std::clamp(std::abs(mDc.pen.cosmetic ? mDc.pen.width : mDc.pen.width * lineScale()), 1.0, MaxPenWidth);
    // Widening by the pen also gives a perfectly horizontal or vertical line an area to intersect;
    // its own bounds have no height or no width.
    const QRectF visible = bounds.adjusted(-penWidth, -penWidth, penWidth, penWidth).intersected(QRectF(mImageRect));
    // Each pixel along the line is touched once for every pixel of the pen's width; a line that
    // leaves the picture is cut at its edge, so no more than its visible part counts.
    const double length = deviceSpace ? path.length() : mTransform.map(path).length();
    // One straight piece crosses at most about width plus height visible pixels. A horizontal line
    // of 1000 pixels inside the image, two elements, with a solid one-pixel pen and a simple clip
    // costs 1000 * 2 + 2 * 16 + 64 = 2096.
    const double pixels = std::min(length, (visible.width() + visible.height()) * double(path.elementCount()));
    const bool dashed = (mDc.pen.style & PenStyleMask) != PenSolid;
    return charge(pixels * penWidth * (dashed ? DashedStrokeCost : StrokeCost) + clipCost(visible)
                  + ElementCost * double(path.elementCount()) + OperationCost);
}

// Makes the Qt pen for the current one. In device space the painter has no transform and the width
// is given in pixels; otherwise the width is divided by lineScale(), because the painter's
// transform will multiply it again.
QPen GdiPlayer::qtPen(bool deviceSpace) const
{
    const quint32 style = mDc.pen.style & PenStyleMask;
    if (style == PenNull)
        return Qt::NoPen;
    const double scale = lineScale();
    const double logicalWidth = std::abs(mDc.pen.width);
    const double deviceWidth = std::min(MaxPenWidth, mDc.pen.cosmetic ? logicalWidth : logicalWidth * scale);
    QPen pen(mDc.pen.color);
    if (deviceWidth < 1.5) {
        pen.setWidth(0); // one pixel, whatever the transform
        pen.setCosmetic(true);
    } else {
        pen.setWidthF(deviceSpace ? deviceWidth : std::min(deviceWidth / scale, 1e6));
    }
    switch (style) {
    case PenDash: pen.setStyle(Qt::DashLine); break;
    case PenDot:
    case PenAlternate: pen.setStyle(Qt::DotLine); break;
    case PenDashDot: pen.setStyle(Qt::DashDotLine); break;
    case PenDashDotDot: pen.setStyle(Qt::DashDotDotLine); break;
    case PenUserStyle: {
        // Qt measures dashes in pen widths, GDI in the pen's own units (device pixels for a
        // cosmetic pen). A pattern shorter than a couple of pixels is drawn solid, as it looks.
        const double unit = std::max(1.0, deviceWidth);
        // A pen 4 pixels wide with dashes 12 and 6 at scale 1 gives the pattern 3 and 1.5, and a
        // period of 18. The floor of 0.1 keeps a zero length from reaching Qt as an empty dash.
        QList<qreal> pattern;
        double period = 0;
        for (double length : mDc.pen.dashes) {
            const double device = std::abs(mDc.pen.cosmetic ? length : length * scale);
            pattern.append(std::max(device, 0.1) / unit);
            period += device;
        }
        if (pattern.size() % 2)
            pattern.append(pattern); // an odd list runs twice, dashes and gaps changing places
        if (period >= MinDashPeriod && std::isfinite(period))
            pen.setDashPattern(pattern);
        break;
    }
    default: break;
    }
    switch (mDc.pen.style & PenEndCapMask) {
    case PenEndCapSquare: pen.setCapStyle(Qt::SquareCap); break;
    case PenEndCapFlat: pen.setCapStyle(Qt::FlatCap); break;
    default: pen.setCapStyle(Qt::RoundCap); break;
    }
    switch (mDc.pen.style & PenJoinMask) {
    case PenJoinBevel: pen.setJoinStyle(Qt::BevelJoin); break;
    case PenJoinMiter: pen.setJoinStyle(Qt::MiterJoin); break;
    default: pen.setJoinStyle(Qt::RoundJoin); break;
    }
    return pen;
}

// Gives the image that a fill repeats, or a null image when nothing is to be filled. Styles
// without a usable pattern, an unknown hatch among them, end as a single pixel of the brush
// colour, so the solid case needs no code of its own.
QImage GdiPlayer::brushTile(const BrushInfo &brush)
{
    switch (brush.style) {
    case BrushNull: return QImage();
    case BrushHatched: {
        if (brush.hatch >= 6)
            break;
        // GDI's hatches repeat every 8 pixels from the device's origin.
        static constexpr Qt::BrushStyle hatches[] = {Qt::HorPattern,   Qt::VerPattern,   Qt::FDiagPattern,
                                                     Qt::BDiagPattern, Qt::CrossPattern, Qt::DiagCrossPattern};
        QImage tile(8, 8, QImage::Format_ARGB32);
        // In opaque mode the gaps between the hatch lines take the background colour; in
        // transparent mode they stay clear and the picture shows through.
        tile.fill(mDc.bkMode == BkOpaque ? mDc.bkColor : QColor(Qt::transparent));
        QPainter painter(&tile);
        painter.fillRect(tile.rect(), QBrush(brush.color, hatches[brush.hatch]));
        return tile;
    }
    case BrushPattern:
    case BrushDibPattern:
    case BrushDibPatternPt: {
        if (brush.pattern.isNull())
            break;
        if (brush.monochrome && brush.pattern.format() == QImage::Format_Mono) {
            const QRgb text = mDc.textColor.rgb(), background = mDc.bkColor.rgb();
            // Colouring the pattern is repeated only when the text or background colour has
            // changed since the tile was made. Bits of 0 take the text colour and bits of 1 the
            // background, by their place in the colour table.
            if (brush.colouredTile.isNull() || brush.tileColours[0] != text || brush.tileColours[1] != background) {
                if (!spendArea(QRectF(brush.pattern.rect()), 1))
                    return QImage();
                QImage tile = brush.pattern;
                tile.setColorTable({text, background});
                brush.colouredTile = tile.convertToFormat(QImage::Format_ARGB32);
                brush.tileColours[0] = text;
                brush.tileColours[1] = background;
            }
            return brush.colouredTile;
        }
        if (brush.pattern.format() == QImage::Format_ARGB32)
            return brush.pattern;
        if (!spendArea(QRectF(brush.pattern.rect()), 1))
            return QImage();
        return brush.pattern.convertToFormat(QImage::Format_ARGB32);
    }
    default: break;
    }
    QImage tile(1, 1, QImage::Format_ARGB32);
    tile.fill(brush.color);
    return tile;
}

// Fills by scan conversion and not by the painter, so neither the painter's transform nor its clip
// or composition mode applies here. The transform is applied while the polygons are made, and the
// clip and the pixel operation are passed to fillSpans().
void GdiPlayer::fillWithBrush(const QPainterPath &path, const BrushInfo &brush, bool deviceSpace, PixelOp op)
{
    if (brush.style == BrushNull || !mCanvas)
        return;
    const QList<QPolygonF> polygons = deviceSpace ? path.toSubpathPolygons() : path.toSubpathPolygons(mTransform);
    const ScanlineFill shape(std::vector<QPolygonF>(polygons.begin(), polygons.end()),
                             path.fillRule() == Qt::WindingFill, mImageRect);
    // The shape is limited to mImageRect, so an empty extent means that nothing of it is visible
    // and the fill ends without a charge.
    const QRect extent = shape.extent();
    if (extent.isEmpty())
        return;
    const double pixels = double(extent.width()) * double(extent.height());
    if (!charge(CrossingCost * double(shape.crossings()) + pixels + clipCost(QRectF(extent))
                + ElementCost * double(path.elementCount())))
        return;
    const QImage tile = brushTile(brush);
    if (!tile.isNull())
        fillSpans(*mCanvas, shape, mDc.clip.value_or(QRegion(mImageRect)), tile, op);
}

// Fills first and strokes second, so that the outline lies on top of the fill. Raster modes other
// than XOR, NOT and no-op are drawn as plain painting.
void GdiPlayer::paint(const QPainterPath &path, int paintWhat, bool deviceSpace)
{
    if (!usable() || mDc.rop2 == Rop2Nop || !spend(path, paintWhat, deviceSpace))
        return;
    mPainter.setTransform(deviceSpace ? QTransform() : mTransform);
    const QPainter::CompositionMode mode = mDc.rop2 == Rop2XorPen ? QPainter::RasterOp_SourceXorDestination
        : mDc.rop2 == Rop2Not                                     ? QPainter::RasterOp_NotDestination
                                                                  : QPainter::CompositionMode_SourceOver;
    mPainter.setCompositionMode(mode);
    if (paintWhat & Fill)
        fillWithBrush(path, mDc.brush, deviceSpace,
                      mDc.rop2 == Rop2XorPen    ? PixelOp::Xor
                          : mDc.rop2 == Rop2Not ? PixelOp::Invert
                                                : PixelOp::Copy);
    if (paintWhat & Stroke) {
        const QPen pen = qtPen(deviceSpace);
        if (pen.style() != Qt::NoPen) {
            mPainter.setBrush(Qt::NoBrush);
            // GDI draws no line thinner than a pixel. A wide pen that an uneven mapping squeezes
            // below a pixel across would vanish there: a one-pixel line goes under it. Only when
            // painting over: twice inverted is not inverted.
            if (!pen.isCosmetic() && mode == QPainter::CompositionMode_SourceOver
                && pen.widthF() * smallestScale(mPainter.transform()) < 1) {
                QPen hairline = pen;
                hairline.setWidth(0);
                hairline.setCosmetic(true);
                mPainter.setPen(hairline);
                mPainter.drawPath(path);
            }
            mPainter.setPen(pen);
            mPainter.drawPath(path);
        }
    }
    // Other drawing here, such as setPixel() and text(), sets no composition mode of its own and
    // relies on finding the plain one.
    mPainter.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

void GdiPlayer::draw(const QPainterPath &logical, int paintWhat, bool continuesFigure)
{
    if (mInPath) {
        if (!usable())
            return;
        // Points are mapped while the path is being gathered, so a later change of mapping leaves
        // them where they were. This is why the functions that use mPath call paint() with
        // deviceSpace set.
        const QPainterPath device = mTransform.map(logical);
        // Two lineTo() calls in a row thus become one figure, which closeFigure() can close back
        // to its start. addPath() would make each line a figure of its own.
        if (continuesFigure && mFigureOpen)
            mPath.connectPath(device);
        else
            mPath.addPath(device);
        mFigureOpen = continuesFigure;
        return;
    }
    QPainterPath path = logical;
    path.setFillRule(qtFillRule(mDc.polyFillMode));
    paint(path, paintWhat, false);
}

// ---- Lines and shapes ----------------------------------------------------------------------

void GdiPlayer::moveTo(QPointF p)
{
    mDc.current = p;
    // The next line starts at a new place, so it must not be joined to the figure gathered so far.
    mFigureOpen = false;
}

void GdiPlayer::lineTo(QPointF p)
{
    QPainterPath path(mDc.current);
    path.lineTo(p);
    mDc.current = p;
    draw(path, Stroke, true);
}

void GdiPlayer::polyline(const QPolygonF &points)
{
    if (points.size() < 2)
        return;
    QPainterPath path;
    path.addPolygon(points);
    draw(path, Stroke);
}

void GdiPlayer::polylineTo(const QPolygonF &points)
{
    if (points.isEmpty())
        return;
    QPainterPath path(mDc.current);
    for (const QPointF &p : points)
        path.lineTo(p);
    mDc.current = points.last();
    draw(path, Stroke, true);
}

void GdiPlayer::polygon(const QPolygonF &points)
{
    if (points.size() < 2)
        return;
    QPainterPath path;
    path.addPolygon(points);
    path.closeSubpath();
    draw(path, StrokeAndFill);
}

void GdiPlayer::polyPolygon(const std::vector<QPolygonF> &polygons)
{
    QPainterPath path;
    // The polygons go into one path so that the fill rule sees them together: with the alternate
    // rule, a polygon inside another makes a hole. Filled one by one they would just cover each
    // other.
    for (const QPolygonF &points : polygons) {
        if (points.size() < 2)
            continue;
        path.addPolygon(points);
        path.closeSubpath();
    }
    if (!path.isEmpty())
        draw(path, StrokeAndFill);
}

void GdiPlayer::polyPolyline(const std::vector<QPolygonF> &polylines)
{
    QPainterPath path;
    for (const QPolygonF &points : polylines)
        if (points.size() >= 2)
            path.addPolygon(points);
    if (!path.isEmpty())
        draw(path, Stroke);
}

void GdiPlayer::polyBezier(const QPolygonF &points)
{
    if (points.size() < 4)
        return;
    QPainterPath path(points[0]);
    // The first point is the start, and each curve takes three more: two control points and an
    // end. Points left over at the end that don't make a full curve are ignored.
    for (qsizetype i = 1; i + 2 < points.size(); i += 3)
        path.cubicTo(points[i], points[i + 1], points[i + 2]);
    draw(path, Stroke);
}

void GdiPlayer::polyBezierTo(const QPolygonF &points)
{
    if (points.size() < 3)
        return;
    QPainterPath path(mDc.current);
    qsizetype i = 0;
    for (; i + 2 < points.size(); i += 3)
        path.cubicTo(points[i], points[i + 1], points[i + 2]);
    // After the loop i is the number of points used, so this is the end of the last curve. With 7
    // points i is 6 and the position becomes points[5]. The size check above guarantees at least
    // one curve.
    mDc.current = points[i - 1];
    draw(path, Stroke, true);
}

void GdiPlayer::rectangle(QRectF box)
{
    QPainterPath path;
    path.addRect(box.normalized());
    draw(path, StrokeAndFill);
}

void GdiPlayer::roundRect(QRectF box, QSizeF corner)
{
    QPainterPath path;
    path.addRoundedRect(box.normalized(), std::abs(corner.width()) / 2, std::abs(corner.height()) / 2);
    draw(path, StrokeAndFill);
}

void GdiPlayer::ellipse(QRectF box)
{
    QPainterPath path;
    path.addEllipse(box.normalized());
    draw(path, StrokeAndFill);
}

// Start and end need not lie on the ellipse; just the direction from the centre to them counts. A
// box without width or height gives an empty path, which arcTo() checks for before it moves the
// current position.
QPainterPath GdiPlayer::arcPath(QRectF box, QPointF start, QPointF end, ArcShape shape) const
{
    const QRectF r = box.normalized();
    QPainterPath path;
    if (r.width() <= 0 || r.height() <= 0)
        return path;
    const QPointF c = r.center();
    // Dividing by the box's sides turns the ellipse into a circle, whose angles are what Qt's arcs
    // expect. The minus sign is there because y grows downwards while Qt counts angles
    // counter-clockwise.
    auto angle = [&](QPointF p) {
        return std::atan2(-(p.y() - c.y()) / r.height(), (p.x() - c.x()) / r.width()) * 180 / std::numbers::pi;
    };
    const double a1 = angle(start), a2 = angle(end);
    // Arcs turn counter-clockwise on the device unless told otherwise; a mirroring transform
    // turns the logical sense around.
    const bool positive = (mDc.arcDirection != 2) != (mTransform.determinant() < 0);
    // Adding 720 keeps the argument of fmod() positive. In a box of 100 by 100, a start at (100,
    // 50) and an end at (50, 0) are 0 and 90 degrees: the sweep is 90 counter-clockwise or -270
    // clockwise. Equal directions mean the full ellipse, not nothing.
    double sweep = positive ? std::fmod(a2 - a1 + 720, 360) : -std::fmod(a1 - a2 + 720, 360);
    if (sweep == 0)
        sweep = positive ? 360 : -360;
    // For a pie the path starts at the centre, so arcTo() adds the first spoke and closing the
    // figure adds the second. A chord starts on the arc, and closing it draws the straight edge.
    if (shape == PieShape)
        path.moveTo(c);
    else
        path.arcMoveTo(r, a1);
    path.arcTo(r, a1, sweep);
    if (shape != OpenArc)
        path.closeSubpath();
    return path;
}

void GdiPlayer::arc(QRectF box, QPointF start, QPointF end)
{
    draw(arcPath(box, start, end, OpenArc), Stroke);
}
void GdiPlayer::chord(QRectF box, QPointF start, QPointF end)
{
    draw(arcPath(box, start, end, ChordShape), StrokeAndFill);
}
void GdiPlayer::pie(QRectF box, QPointF start, QPointF end)
{
    draw(arcPath(box, start, end, PieShape), StrokeAndFill);
}

void GdiPlayer::arcTo(QRectF box, QPointF start, QPointF end)
{
    const QPainterPath arcOnly = arcPath(box, start, end, OpenArc);
    if (arcOnly.isEmpty())
        return;
    QPainterPath path(mDc.current);
    // Connecting adds the straight line from the current position to the start of the arc.
    path.connectPath(arcOnly);
    mDc.current = path.currentPosition();
    draw(path, Stroke, true);
}

void GdiPlayer::angleArc(QPointF centre, double radius, double startDegrees, double sweepDegrees)
{
    if (!std::isfinite(startDegrees) || !std::isfinite(sweepDegrees) || radius <= 0)
        return;
    const QRectF r(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
    // A mirroring transform, as in the mapping modes with y up, would turn Qt's angles around.
    // Negating start and sweep keeps the arc counter-clockwise on the device for a positive sweep.
    const double flip = mTransform.determinant() < 0 ? -1 : 1;
    // Ten turns look the same as more of them, while the length of the path, and with it the work,
    // would grow with the sweep.
    const double sweep = std::clamp(sweepDegrees, -3600.0, 3600.0);
    QPainterPath path(mDc.current);
    path.arcTo(r, std::fmod(startDegrees, 360) * flip, sweep * flip);
    mDc.current = path.currentPosition();
    draw(path, Stroke, true);
}

void GdiPlayer::setPixel(QPointF p, QColor color)
{
    if (!usable() || mInPath)
        return;
    const QPointF d = mTransform.map(p);
    // The pixel that contains the mapped point: (3.7, 2.2) colours pixel (3, 2). It is filled
    // without a transform, so it stays one pixel at whatever scale.
    const QRectF pixel(std::floor(d.x()), std::floor(d.y()), 1, 1);
    if (!spendArea(pixel, 1))
        return;
    mPainter.setTransform(QTransform());
    mPainter.fillRect(pixel, color);
}

// ---- Text ----------------------------------------------------------------------------------

QString GdiPlayer::fontFamily(const FontInfo &font) const
{
    // Asking the font database takes a while: once a face.
    const auto key = std::pair(font.face, font.charset);
    const auto known = mFamilies.find(key);
    if (known != mFamilies.end())
        return known->second;
    const QString family = installedFamily(font.face, font.charset, font.pitchAndFamily);
    // When the map is full, further faces are still looked up, just not remembered, so the result
    // is the same and only slower.
    if (mFamilies.size() < MaxFamiliesKept)
        mFamilies.emplace(key, family);
    return family;
}

QFont GdiPlayer::qtFont(const FontInfo &font, double deviceEm) const
{
    QFont qf;
    const QString family = fontFamily(font);
    if (!family.isEmpty())
        qf.setFamily(family);
    switch (font.pitchAndFamily >> 4) {
    case 1: qf.setStyleHint(QFont::Serif); break;
    case 2: qf.setStyleHint(QFont::SansSerif); break;
    case 3: qf.setStyleHint(QFont::TypeWriter); break;
    case 4: qf.setStyleHint(QFont::Cursive); break;
    case 5: qf.setStyleHint(QFont::Decorative); break;
    default: break;
    }
    // Qt needs a pixel size above zero, so a tiny em is raised to 1.
    qf.setPixelSize(std::max(1, int(std::lround(deviceEm))));
    qf.setWeight(font.weight <= 0 ? QFont::Normal : QFont::Weight(std::clamp(font.weight, 100, 900)));
    qf.setItalic(font.italic);
    qf.setUnderline(font.underline);
    qf.setStrikeOut(font.strikeOut);
    return qf;
}

// Draws one run in up to three steps: the opaque rectangle, the background behind the text, and
// the characters. The font is sized in image pixels and placed by a shift and a rotation alone, so
// the mapping's scale goes into the font size and advances and not into the painter.
void GdiPlayer::text(const TextRun &run, const FontInfo *fontOverride)
{
    // Fonts need a GUI application; without one (a bare command-line run) text is left out.
    if (!usable() || mInPath || !qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return;
    const FontInfo &font = fontOverride ? *fontOverride : mDc.font;
    const QPointF origin = mTransform.map(QPointF(0, 0));
    const QPointF xAxis = mTransform.map(QPointF(1, 0)) - origin;
    const double sx = std::hypot(xAxis.x(), xAxis.y());
    if (sx <= 0)
        return;
    // The scale across the baseline: the area scale divided by the scale along the x axis. Scales
    // of 2 and 3 give sx = 2 and sy = 6 / 2 = 3, and this also holds when the axes are rotated.
    const double sy = std::abs(mTransform.determinant()) / sx;

    // This comes before the test for empty text because a run without characters can still serve
    // to fill its rectangle.
    if (run.options & EtoOpaque) {
        QPainterPath box;
        box.addRect(run.rect.normalized());
        if (spend(box, Fill, false)) {
            mPainter.setTransform(mTransform);
            mPainter.fillPath(box, mDc.bkColor);
        }
    }
    if (run.text.isEmpty() || (run.options & EtoGlyphIndex))
        return; // glyph indices belong to a font we do not have
    const QString text = usesSymbolEncoding(font.face, font.charset) ? symbolToUnicode(run.text) : run.text;

    const double logicalHeight = std::abs(font.height);
    double em = logicalHeight > 0 ? logicalHeight * sy : 13;
    if (!std::isfinite(em) || em > 2000 || em < 0.5)
        return; // too small to see or absurdly large
    QFont qf = qtFont(font, em);
    if (font.height > 0) {
        // A positive height is the cell height: scale the em so the line height matches it.
        const double cell = QFontMetricsF(qf, mPainter.device()).height();
        // Line height grows in proportion to the em. If a cell of 20 pixels is wanted and a font
        // of em 20 measures 23, the new em is 20 * 20 / 23 = 17.4, rounded to 17 in qtFont().
        if (cell > 0)
            qf = qtFont(font, em * em / cell);
    }
    const QFontMetricsF metrics(qf, mPainter.device());

    double width = 0;
    // Stored advances are in logical units and need scaling; the width that the font metrics give
    // is already in image pixels.
    if (!run.advances.empty()) {
        for (double a : run.advances)
            width += a * sx;
    } else {
        width = metrics.horizontalAdvance(text);
    }
    if (!std::isfinite(width) || std::abs(width) > MaxCoordinate)
        return;

    const QPointF reference = (mDc.textAlign & TaUpdateCp) ? mDc.current : run.reference;
    const QPointF anchor = mTransform.map(reference);
    // The escapement is in tenths of a degree counter-clockwise, while QTransform::rotate() turns
    // clockwise on the screen, hence the subtraction. On an unrotated mapping 900 gives -90, text
    // that runs upwards.
    const double angle = std::atan2(xAxis.y(), xAxis.x()) * 180 / std::numbers::pi - font.escapement / 10.0;
    double x = 0;
    switch (mDc.textAlign & TaHorizontal) {
    case TaRight: x = -width; break;
    case TaCenter: x = -width / 2; break;
    default: break;
    }
    // The distance from the reference point down to the baseline. By default the reference is the
    // top of the cell, so the baseline lies one ascent below it; for bottom alignment it lies one
    // descent above.
    double baseline = metrics.ascent();
    switch (mDc.textAlign & TaVertical) {
    case TaBottom: baseline = -metrics.descent(); break;
    case TaBaseline: baseline = 0; break;
    default: break;
    }
    // The current position is kept in logical units, so the end point is found in the image and
    // mapped back. xAxis divided by sx is the unit vector along the mapped x axis.
    if (mDc.textAlign & TaUpdateCp)
        mDc.current = mTransform.inverted().map(anchor + QPointF(width * xAxis.x() / sx, width * xAxis.y() / sx));

    const QRectF cellBox(x, baseline - metrics.ascent(), width, metrics.height());
    // No mirroring enters this transform, so text stays readable in mapping modes where y points
    // up.
    QTransform placement;
    placement.translate(anchor.x(), anchor.y());
    placement.rotate(angle);
    if (!spendArea(placement.mapRect(cellBox), double(text.size())))
        return;

    // Pairs with the restore() at the end. Between them the clip, transform, layout direction,
    // font and pen change, and the clip above all has to come back, because it stands for
    // mDc.clip.
    mPainter.save();
    if (run.options & EtoClipped) {
        // The clip rectangle is in logical units, so it must be set under mTransform, before the
        // placement of the text replaces it.
        mPainter.setTransform(mTransform);
        mPainter.setClipRect(run.rect.normalized(), Qt::IntersectClip);
    }
    mPainter.setTransform(placement);
    if (mDc.bkMode == BkOpaque && !(run.options & EtoOpaque))
        mPainter.fillRect(cellBox, mDc.bkColor);
    mPainter.setFont(qf);
    mPainter.setPen(mDc.textColor);
    if (run.advances.empty()) {
        mPainter.drawText(QPointF(x, baseline), text);
    } else if (hasRightToLeft(text)) {
        // GDI shows such text in reading order, reordered and joined: the stored advances are
        // those of the characters in stored order, so only the run's place and extent hold.
        const bool rightToLeftReading = (run.options & EtoRtlReading) || (mDc.textAlign & TaRtlReading);
        mPainter.setLayoutDirection(rightToLeftReading ? Qt::RightToLeft : Qt::LeftToRight);
        const double natural = metrics.horizontalAdvance(text);
        // The shift comes before the scale, so the run is stretched from its left edge. A run
        // stored as 120 pixels wide whose text measures 100 is drawn at a scale of 1.2.
        mPainter.translate(x, 0);
        if (width > 0 && natural > 0)
            mPainter.scale(std::clamp(width / natural, 1 / MaxTextStretch, MaxTextStretch), 1);
        mPainter.drawText(QPointF(0, baseline), text);
    } else {
        const auto advanceAt = [&](qsizetype i) {
            return size_t(i) < run.advances.size() ? run.advances[size_t(i)] : 0.0;
        };
        for (qsizetype i = 0; i < text.size();) {
            // A character without an advance of its own (the second of a ligature, a combining
            // mark, a surrogate's second half) is drawn with the one before it, so it shows.
            qsizetype end = i + 1;
            // For advances 10, 0 and 8 the first two characters are drawn together at x, and the
            // third at x plus 10 times sx. Summing the advances of the group keeps the following
            // text in place even if a low surrogate has one.
            double advance = advanceAt(i);
            while (end < text.size() && (advanceAt(end) == 0 || text[end].isLowSurrogate())) {
                advance += advanceAt(end);
                ++end;
            }
            mPainter.drawText(QPointF(x, baseline), text.mid(i, end - i));
            x += advance * sx;
            i = end;
        }
    }
    mPainter.restore();
}

// ---- Bitmaps -------------------------------------------------------------------------------

bool GdiPlayer::setRasterOp(quint32 rop)
{
    QPainter::CompositionMode mode = QPainter::CompositionMode_SourceOver;
    switch (rop) {
    case SrcAnd: mode = QPainter::RasterOp_SourceAndDestination; break;
    case SrcPaint: mode = QPainter::RasterOp_SourceOrDestination; break;
    case SrcInvert: mode = QPainter::RasterOp_SourceXorDestination; break;
    case NotSrcCopy: mode = QPainter::RasterOp_NotSource; break;
    case SrcErase: mode = QPainter::RasterOp_SourceAndNotDestination; break;
    case MergePaint: mode = QPainter::RasterOp_NotSourceOrDestination; break;
    case NotSrcErase: mode = QPainter::RasterOp_NotSourceAndNotDestination; break;
    case DstCopy: return false;
    default: break;
    }
    mPainter.setCompositionMode(mode);
    return true;
}

void GdiPlayer::drawImage(QRectF dest, const QImage &image, QRectF source, quint32 rop, double opacity)
{
    if (!usable() || mInPath || image.isNull())
        return;
    QImage picture = image;
    if (dest.width() < 0 || dest.height() < 0) {
        // A negative size asks for a mirrored picture. The whole image is mirrored, so the source
        // rectangle has to move to the mirrored place: in an image 100 wide, a source from 10 to
        // 30 goes to 70 to 90.
        picture = image.mirrored(dest.width() < 0, dest.height() < 0);
        if (dest.width() < 0)
            source.moveLeft(image.width() - source.right());
        if (dest.height() < 0)
            source.moveTop(image.height() - source.bottom());
        dest = dest.normalized();
    }
    source = source.normalized().intersected(QRectF(picture.rect()));
    if (source.isEmpty() || dest.isEmpty())
        return;
    if (!spendArea(mTransform.mapRect(dest), 4))
        return;
    mPainter.setTransform(mTransform);
    if (setRasterOp(rop)) {
        // The opacity stays set on the painter, so it is put back to 1 right after the image,
        // before other drawing can inherit it.
        mPainter.setOpacity(std::clamp(opacity, 0.0, 1.0));
        mPainter.drawImage(dest, picture, source);
        mPainter.setOpacity(1.0);
    }
    mPainter.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

void GdiPlayer::patBlt(QRectF box, quint32 rop)
{
    if (!usable() || mInPath)
        return;
    QPainterPath path;
    path.addRect(box.normalized());
    if (!spend(path, Fill, false))
        return;
    // The operation comes from the record's own code here; the drawing mode in mDc.rop2 plays no
    // part. The fixed colours use brushes made on the spot and leave the selected brush alone.
    switch (rop) {
    case Blackness: fillWithBrush(path, stockBrush(BrushSolid, Qt::black), false, PixelOp::Copy); break;
    case Whiteness: fillWithBrush(path, stockBrush(BrushSolid, Qt::white), false, PixelOp::Copy); break;
    case DstInvert: fillWithBrush(path, stockBrush(BrushSolid, Qt::black), false, PixelOp::Invert); break;
    case PatInvert: fillWithBrush(path, mDc.brush, false, PixelOp::Xor); break;
    case DstCopy: break;
    default: fillWithBrush(path, mDc.brush, false, PixelOp::Copy); break; // PATCOPY and the rest
    }
}

// The rectangles are in device units, so they are mapped by mDeviceToImage alone and the world and
// page transforms don't apply. Without an index the selected brush is used; an index that names no
// brush in the table draws nothing.
void GdiPlayer::fillDeviceRects(const std::vector<QRectF> &rects, std::optional<quint32> brushIndex)
{
    if (mInPath || mImageRect.isEmpty() || mOutOfWork)
        return;
    BrushInfo brush = mDc.brush;
    if (brushIndex) {
        if (*brushIndex & StockObjectFlag) {
            // Stock brushes are made inside selectObject(), so one is selected, copied, and the
            // former brush put back.
            const BrushInfo saved = mDc.brush;
            selectObject(*brushIndex);
            brush = mDc.brush;
            mDc.brush = saved;
        } else if (*brushIndex < mObjects.size() && mObjects[*brushIndex].kind == GdiObject::Brush) {
            brush = mObjects[*brushIndex].brush;
        } else {
            return;
        }
    }
    QPainterPath path;
    for (const QRectF &r : rects)
        path.addRect(mDeviceToImage.mapRect(r));
    if (!spend(path, Fill, true))
        return;
    fillWithBrush(path, brush, true, PixelOp::Copy);
}

// ---- Paths ---------------------------------------------------------------------------------

void GdiPlayer::beginPath()
{
    // From here on draw() gathers shapes rather than painting them. A path left over from before
    // is discarded.
    mInPath = true;
    mFigureOpen = false;
    mPath = QPainterPath();
}

void GdiPlayer::endPath()
{
    // The gathered path is kept for a later fill, stroke or clip, each of which takes it and
    // leaves mPath empty.
    mInPath = false;
}

void GdiPlayer::abortPath()
{
    mInPath = false;
    mPath = QPainterPath();
}

void GdiPlayer::closeFigure()
{
    if (mInPath) {
        mPath.closeSubpath();
        mFigureOpen = false;
    }
}

void GdiPlayer::fillPath()
{
    // Ends the gathering if endPath() has not done so. The path is moved out before painting, so a
    // second call finds it empty. The fill rule is read now and not when the shapes were added.
    mInPath = false;
    QPainterPath path = mPath;
    mPath = QPainterPath();
    path.setFillRule(qtFillRule(mDc.polyFillMode));
    paint(path, Fill, true);
}

void GdiPlayer::strokePath()
{
    mInPath = false;
    const QPainterPath path = mPath;
    mPath = QPainterPath();
    paint(path, Stroke, true);
}

void GdiPlayer::strokeAndFillPath()
{
    mInPath = false;
    QPainterPath path = mPath;
    mPath = QPainterPath();
    path.setFillRule(qtFillRule(mDc.polyFillMode));
    paint(path, StrokeAndFill, true);
}

void GdiPlayer::selectClipPath(int mode)
{
    mInPath = false;
    QPainterPath path = mPath;
    mPath = QPainterPath();
    // A path with coordinates out of range leaves the clip as it was. deviceRegion() would give an
    // empty region for it, and intersecting with that would hide all later drawing.
    if (!sane(path.boundingRect()))
        return;
    path.setFillRule(qtFillRule(mDc.polyFillMode));
    combineClip(deviceRegion(path), mode);
}

// ---- Clipping ------------------------------------------------------------------------------

QRegion GdiPlayer::deviceRegion(const QPainterPath &imagePath)
{
    const QRectF bounds = imagePath.boundingRect();
    if (!sane(bounds))
        return QRegion();
    const QPolygonF outline = imagePath.toFillPolygon();
    if (outline.size() <= 5 && QPolygonF(bounds).size() == 5 && imagePath.elementCount() <= 5) {
        // The short way holds if all points of the outline sit on corners of the bounds. A
        // rectangle turned by 90 degrees passes, one turned by 30 does not.
        bool axisAligned = true;
        for (const QPointF &p : outline)
            axisAligned = axisAligned && (p.x() == bounds.left() || p.x() == bounds.right())
                && (p.y() == bounds.top() || p.y() == bounds.bottom());
        if (axisAligned)
            return QRegion(bounds.toRect());
    }
    // Any other shape is filled as runs of pixels by the scanline fill (Qt's own polygon regions
    // are not safe on every input, and its filling of a path that crosses itself is not linear).
    const QRect area = bounds.toAlignedRect().intersected(mImageRect);
    if (area.isEmpty())
        return QRegion();
    const QList<QPolygonF> polygons = imagePath.toSubpathPolygons();
    const ScanlineFill shape(std::vector<QPolygonF>(polygons.begin(), polygons.end()),
                             imagePath.fillRule() == Qt::WindingFill, area);
    if (!charge(CrossingCost * double(shape.crossings()) + ElementCost * double(imagePath.elementCount())
                + OperationCost))
        return QRegion();
    std::vector<QRect> runs;
    shape.forEachSpan([&](int y, int x0, int x1) {
        // One run beyond the limit is still stored, so that the size afterwards tells a full list
        // from one that overflowed. In that case the whole area stands in for the shape, a clip
        // that is too wide rather than one that cuts drawing off.
        if (runs.size() <= size_t(MaxRegionRuns))
            runs.emplace_back(x0, y, x1 - x0, 1);
    });
    if (runs.size() > size_t(MaxRegionRuns))
        return QRegion(area);
    QRegion region;
    // setRects() expects rectangles that don't overlap, sorted from top to bottom and from left to
    // right, so the order in which the spans arrive matters.
    region.setRects(runs.data(), int(runs.size()));
    return region;
}

void GdiPlayer::combineClip(const QRegion &region, int mode)
{
    // Having no clip counts as the whole image, so that taking a region away from it works as it
    // does with a clip that was set.
    const QRegion current = mDc.clip.value_or(QRegion(mImageRect));
    QRegion next;
    switch (mode) {
    case RgnAnd: next = current.intersected(region); break;
    case RgnOr: next = current.united(region); break;
    case RgnXor: next = current.xored(region); break;
    case RgnDiff: next = current.subtracted(region); break;
    case RgnCopy: next = region; break;
    default: return;
    }
    if (next.rectCount() > MaxClipRects)
        next = QRegion(next.boundingRect());
    mDc.clip = next;
    applyClip();
}

void GdiPlayer::applyClip()
{
    // The region is in image pixels, and QPainter reads a clip in its current coordinates. The
    // painter is left without a transform, which is why the drawing functions set their own before
    // they draw.
    mPainter.setTransform(QTransform());
    // No clip is a clip of the whole image, never clipping switched off: once it has been off,
    // Qt 6.4 ignores a later clip region that is not a rectangle for images and filled rectangles.
    mPainter.setClipRegion(mDc.clip.value_or(QRegion(mImageRect)));
}

void GdiPlayer::intersectClipRect(QRectF box)
{
    if (usable())
        combineClip(deviceRegion(mTransform.map(rectPath(box))), RgnAnd);
}

void GdiPlayer::excludeClipRect(QRectF box)
{
    if (usable())
        combineClip(deviceRegion(mTransform.map(rectPath(box))), RgnDiff);
}

// The rectangles are in device units and skip the world and page transforms. Combined with RgnAnd,
// an empty list clips everything away; with RgnCopy it removes the clip.
void GdiPlayer::setDeviceClip(const std::vector<QRectF> &rects, int mode)
{
    if (mode == RgnCopy && rects.empty()) {
        mDc.clip.reset(); // a copy of no region: no clipping at all
        applyClip();
        return;
    }
    QRegion region;
    for (const QRectF &r : rects) {
        const QRectF image = mDeviceToImage.mapRect(r);
        if (sane(image) && region.rectCount() < MaxClipRects)
            region += image.toAlignedRect();
    }
    combineClip(region, mode);
}

void GdiPlayer::offsetClip(QPointF delta)
{
    if (!mDc.clip || !usable())
        return;
    // Subtracting the mapped origin leaves the movement alone, without the translation in the
    // transform. Without a clip there is nothing to move, and the whole image stays open.
    const QPointF d = mTransform.map(delta) - mTransform.map(QPointF(0, 0));
    if (!sane(QRectF(d, QSizeF(1, 1))))
        return;
    mDc.clip->translate(d.toPoint());
    applyClip();
}

} // namespace novu::metafile
