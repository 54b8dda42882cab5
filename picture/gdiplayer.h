#pragma once

#include "picture/bytereader.h"
#include "picture/scanlinefill.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRegion>
#include <QString>
#include <QTransform>

#include <map>
#include <optional>
#include <set>
#include <vector>

namespace novu::metafile {

// GDI's numbered values as the records carry them, under GDI's names in our style.

/// Map modes (MM_*).
enum MapMode : int {
    MapText = 1,
    MapLoMetric = 2,  // 0.1 mm
    MapHiMetric = 3,  // 0.01 mm
    MapLoEnglish = 4, // 0.01 inch
    MapHiEnglish = 5, // 0.001 inch
    MapTwips = 6,
    MapIsotropic = 7,
    MapAnisotropic = 8,
};

/// Background modes for hatches, dashes and text cells.
enum BkMode : int { BkTransparent = 1, BkOpaque = 2 };

/// Polygon fill modes.
enum PolyFillMode : int { FillAlternate = 1, FillWinding = 2 };

/// The binary raster operations (R2_*) the player tells apart.
enum Rop2 : int { Rop2Not = 6, Rop2XorPen = 7, Rop2Nop = 11, Rop2CopyPen = 13 };

/// Arc directions (AD_*).
enum ArcDirection : int { ArcCounterClockwise = 1, ArcClockwise = 2 };

/// Brush styles (BS_*).
enum BrushStyle : quint32 {
    BrushSolid = 0,
    BrushNull = 1,
    BrushHatched = 2,
    BrushPattern = 3,
    BrushDibPattern = 5,
    BrushDibPatternPt = 6,
};

/// Pen styles (PS_*): the line style in the low bits, then end cap, join and type.
enum PenStyle : quint32 {
    PenSolid = 0,
    PenDash = 1,
    PenDot = 2,
    PenDashDot = 3,
    PenDashDotDot = 4,
    PenNull = 5,
    PenUserStyle = 7,
    PenAlternate = 8,
    PenStyleMask = 0xf,
    PenEndCapSquare = 0x100,
    PenEndCapFlat = 0x200,
    PenEndCapMask = 0xf00,
    PenJoinBevel = 0x1000,
    PenJoinMiter = 0x2000,
    PenJoinMask = 0xf000,
    PenTypeMask = 0xf0000, // PS_COSMETIC is 0, PS_GEOMETRIC 0x10000
};

/// Stock objects, selected by index with StockObjectFlag set.
enum class StockObject : quint32 {
    WhiteBrush = 0,
    LtGrayBrush = 1,
    GrayBrush = 2,
    DkGrayBrush = 3,
    BlackBrush = 4,
    NullBrush = 5,
    WhitePen = 6,
    BlackPen = 7,
    NullPen = 8,
    OemFixedFont = 10,
    AnsiFixedFont = 11,
    AnsiVarFont = 12,
    SystemFont = 13,
    DeviceDefaultFont = 14,
    SystemFixedFont = 16,
    DefaultGuiFont = 17,
    DcBrush = 18,
    DcPen = 19,
};
constexpr quint32 StockObjectFlag = 0x80000000u;

/// World transform modes (MWT_*).
enum WorldTransformMode : quint32 { WorldIdentity = 1, WorldLeftMultiply = 2, WorldRightMultiply = 3, WorldSet = 4 };

/// Region combination modes (RGN_*).
enum RegionMode : int { RgnAnd = 1, RgnOr = 2, RgnXor = 3, RgnDiff = 4, RgnCopy = 5 };

/// Ternary raster operations of the bitmap and pattern records.
enum RasterOp : quint32 {
    SrcCopy = 0x00CC0020,
    SrcPaint = 0x00EE0086,
    SrcAnd = 0x008800C6,
    SrcInvert = 0x00660046,
    SrcErase = 0x00440328,
    NotSrcCopy = 0x00330008,
    NotSrcErase = 0x001100A6,
    MergePaint = 0x00BB0226,
    PatInvert = 0x005A0049,
    DstInvert = 0x00550009,
    DstCopy = 0x00AA0029, // leaves the destination as it is
    Blackness = 0x00000042,
    Whiteness = 0x00FF0062,
};

/// DIB colour table usage (DIB_*).
enum DibUsage : quint32 { DibRgbColors = 0, DibPalColors = 1 };

// A device context's state before any record changes it.
constexpr Qt::GlobalColor DefaultTextColor = Qt::black;
constexpr Qt::GlobalColor DefaultBkColor = Qt::white;
constexpr Qt::GlobalColor DefaultPenColor = Qt::black;
constexpr Qt::GlobalColor DefaultBrushColor = Qt::white;

/// A logical pen as the metafile describes it.
struct PenInfo
{
    quint32 style = PenSolid; // PenStyle: line style with end cap, join and type bits
    double width = 0;         // logical units; 0 means one device pixel
    QColor color = DefaultPenColor;
    bool cosmetic = false;      // width and dashes are in device pixels
    std::vector<double> dashes; // PS_USERSTYLE: lengths of dash, gap, dash ... (logical units)
};

/// The style of a pen that CreatePen makes: GDI draws a pen wider than one unit solid, whatever
/// dash or dot style it names (only ExtCreatePen's geometric pens dash when wide).
quint32 createPenStyle(quint32 style, double width);

/// A logical brush.
struct BrushInfo
{
    quint32 style = BrushSolid; // BrushStyle
    QColor color = DefaultBrushColor;
    quint32 hatch = 0;
    QImage pattern;
    // A one-bit pattern (Format_Mono) drawn as GDI draws a monochrome bitmap: clear bits in the
    // text colour, set bits in the background colour, both as they are when the shape is filled.
    bool monochrome = false;
    // The monochrome pattern in the colours it was last drawn in, so a run of fills colours it once.
    mutable QImage colouredTile;
    mutable QRgb tileColours[2] = {0, 0};
};

/// The pattern of a one-bit uncompressed DIB as a Format_Mono image of its bits (top row
/// first), its colour table left out; null for any other DIB or one whose rows do not fit.
/// Throws FormatError for a header the DIB reader refuses (dib::readHeader).
QImage monochromePattern(const ByteReader &info, const ByteReader &bits);

/// The same for a packed DIB: the info block followed by the bits.
QImage monochromePackedPattern(const ByteReader &packed);

/// A logical font.
struct FontInfo
{
    double height = 0; // < 0: character height, > 0: cell height, 0: default
    double width = 0;
    int escapement = 0; // tenths of a degree, counter-clockwise
    int weight = 400;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    quint8 charset = 0;
    quint8 pitchAndFamily = 0;
    QString face;
};

/// One entry of a metafile's object table.
struct GdiObject
{
    enum Kind { Empty, Pen, Brush, Font, Other } kind = Empty;
    PenInfo pen;
    BrushInfo brush;
    FontInfo font;
};

/// Text to draw, in logical units: reference point, string, optional rectangle and advances.
struct TextRun
{
    QPointF reference;
    QString text;
    quint32 options = 0; // ETO_OPAQUE, ETO_CLIPPED
    QRectF rect;
    std::vector<double> advances; // one per character, or empty
};

/// Plays GDI drawing operations onto a QPainter. Both metafile readers drive it: it holds the
/// device context (with its save stack), the object table, the path bracket and the clip, and
/// turns logical coordinates into image pixels through world, page and device transforms.
class GdiPlayer
{
public:
    /// deviceToImage maps the recording device's pixels onto the image; pixelsPerMm is the
    /// recording device's resolution (for the metric map modes). A metafile of the old kind has
    /// no device of its own: pass fixedViewport, the image rectangle that its window maps onto.
    GdiPlayer(QPainter &painter, const QTransform &deviceToImage, QSizeF pixelsPerMm,
              std::optional<QRectF> fixedViewport = std::nullopt);

    // Device context state.
    void saveDc();
    void restoreDc(int which); // < 0 relative to the top, > 0 an absolute level
    void setMapMode(int mode);
    void setWindowOrg(QPointF org);
    void setWindowExt(QSizeF ext);
    void setViewportOrg(QPointF org);
    void setViewportExt(QSizeF ext);
    void offsetWindowOrg(QPointF delta);
    void offsetViewportOrg(QPointF delta);
    void scaleWindowExt(double xNum, double xDenom, double yNum, double yDenom);
    void scaleViewportExt(double xNum, double xDenom, double yNum, double yDenom);
    void setWorldTransform(const QTransform &world);
    void modifyWorldTransform(const QTransform &xform, quint32 mode);
    void setBkMode(int mode) { mDc.bkMode = mode; }
    void setBkColor(QColor color) { mDc.bkColor = color; }
    void setTextColor(QColor color) { mDc.textColor = color; }
    void setTextAlign(quint32 align) { mDc.textAlign = align; }
    void setPolyFillMode(int mode) { mDc.polyFillMode = mode; }
    void setRop2(int rop) { mDc.rop2 = rop; }
    void setArcDirection(int direction) { mDc.arcDirection = direction; }

    // Objects.
    void setObjectTableSize(qsizetype size);
    void putObject(quint32 index, GdiObject object); // at an explicit index
    void addObject(GdiObject object);                // into the lowest free slot
    void selectObject(quint32 index);                // high bit set: a stock object
    void deleteObject(quint32 index);

    // Drawing, in logical coordinates.
    void moveTo(QPointF p);
    void lineTo(QPointF p);
    void polyline(const QPolygonF &points);
    void polylineTo(const QPolygonF &points);
    void polygon(const QPolygonF &points);
    void polyPolygon(const std::vector<QPolygonF> &polygons);
    void polyPolyline(const std::vector<QPolygonF> &polylines);
    void polyBezier(const QPolygonF &points);
    void polyBezierTo(const QPolygonF &points);
    void rectangle(QRectF box);
    void roundRect(QRectF box, QSizeF corner);
    void ellipse(QRectF box);
    void arc(QRectF box, QPointF start, QPointF end);
    void arcTo(QRectF box, QPointF start, QPointF end);
    void chord(QRectF box, QPointF start, QPointF end);
    void pie(QRectF box, QPointF start, QPointF end);
    void angleArc(QPointF centre, double radius, double startDegrees, double sweepDegrees);
    void setPixel(QPointF p, QColor color);
    void text(const TextRun &run, const FontInfo *fontOverride = nullptr);
    void patBlt(QRectF box, quint32 rop);
    void drawImage(QRectF dest, const QImage &image, QRectF source, quint32 rop, double opacity = 1.0);
    void fillDeviceRects(const std::vector<QRectF> &rects, std::optional<quint32> brushIndex);

    // Paths.
    void beginPath();
    void endPath();
    void abortPath();
    void closeFigure();
    void fillPath();
    void strokePath();
    void strokeAndFillPath();
    void selectClipPath(int mode);

    // Clipping.
    void intersectClipRect(QRectF box);
    void excludeClipRect(QRectF box);
    void setDeviceClip(const std::vector<QRectF> &rects, int mode); // rects in recording device pixels
    void offsetClip(QPointF delta);

    const FontInfo &currentFont() const { return mDc.font; }

private:
    struct DcState
    {
        int mapMode = MapText;
        QPointF windowOrg{0, 0};
        QSizeF windowExt{1, 1};
        QPointF viewportOrg{0, 0};
        QSizeF viewportExt{1, 1};
        QTransform world;
        PenInfo pen;
        BrushInfo brush;
        FontInfo font;
        QColor textColor = DefaultTextColor;
        QColor bkColor = DefaultBkColor;
        int bkMode = BkOpaque;
        quint32 textAlign = 0;
        int polyFillMode = FillAlternate;
        int rop2 = Rop2CopyPen;
        int arcDirection = ArcCounterClockwise;
        QPointF current{0, 0};
        std::optional<QRegion> clip; // image pixels; none: the whole image
    };

    enum Paint { Stroke = 1, Fill = 2, StrokeAndFill = 3 };

    void updateTransform();
    QTransform pageTransform() const;
    void draw(const QPainterPath &logical, int paint, bool continuesFigure = false);
    void paint(const QPainterPath &path, int paint, bool deviceSpace);
    bool charge(double cost);
    double clipCost(const QRectF &visible) const;
    bool spend(const QPainterPath &path, int paint, bool deviceSpace);
    bool spendArea(const QRectF &imageBounds, double elements);
    QImage brushTile(const BrushInfo &brush);
    QPen qtPen(bool deviceSpace) const;
    void fillWithBrush(const QPainterPath &path, const BrushInfo &brush, bool deviceSpace, PixelOp op);
    bool setRasterOp(quint32 rop);
    enum ArcShape { OpenArc, ChordShape, PieShape };
    QPainterPath arcPath(QRectF box, QPointF start, QPointF end, ArcShape shape) const;
    QRegion deviceRegion(const QPainterPath &imagePath);
    void combineClip(const QRegion &region, int mode);
    void applyClip();
    QFont qtFont(const FontInfo &font, double deviceEm) const;
    QString fontFamily(const FontInfo &font) const;
    double lineScale() const;
    bool usable() const { return mUsable && !mOutOfWork; }

    QPainter &mPainter;
    QImage *mCanvas = nullptr; // the painter's image, which fills write into directly
    QTransform mDeviceToImage;
    QSizeF mPixelsPerMm;
    std::optional<QRectF> mFixedViewport;
    QRect mImageRect;
    DcState mDc;
    std::vector<DcState> mSaved;
    std::vector<GdiObject> mObjects;
    QTransform mTransform; // logical to image pixels
    bool mUsable = true;   // the transform is finite and invertible
    bool mOutOfWork = false;
    double mWorkLeft;
    bool mInPath = false;
    bool mFigureOpen = false;
    QPainterPath mPath;           // image pixels
    std::set<quint32> mFreeSlots; // below mSlotsUsed, for objects added into the lowest free slot
    quint32 mSlotsUsed = 0;
    mutable std::map<std::pair<QString, quint8>, QString> mFamilies; // face and charset: the family drawn in
};

} // namespace novu::metafile
