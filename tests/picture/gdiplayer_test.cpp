// The GDI player's drawing, on hand-built enhanced metafiles and metafiles: pattern brushes in
// the colours GDI gives them, clips after a restored state, and strokes thinner than a pixel.

#include "metafilebuilder.h"
#include "picture/gdiplayer.h"
#include "picture/metafile.h"
#include "picture/metafilerecords.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QImage>
#include <QtEndian>

#include <functional>
#include <vector>

using namespace novu;
using namespace novu::metafile;
using namespace novu::testfiles;

namespace {

/// A one-bit DIB: its info block (a 40-byte header and `colours` table entries) and its rows,
/// every row the same byte (most significant bit leftmost).
struct MonoDib
{
    QByteArray info;
    QByteArray bits;
};

MonoDib monoDib(int side, quint8 row, const std::vector<QRgb> &colours)
{
    LeBytes info;
    info.append(dibInfoHeader(side, side, 1, 0, quint32(colours.size())));
    for (QRgb c : colours)
        info.u8(quint8(qBlue(c))).u8(quint8(qGreen(c))).u8(quint8(qRed(c))).u8(0);
    LeBytes bits;
    const int stride = (side + 31) / 32 * 4;
    for (int y = 0; y < side; ++y)
        bits.u8(row).pad(stride);
    return {info.bytes(), bits.bytes()};
}

// The enhanced metafiles are the builder's picture: 96 x 96 image pixels, one inch recorded on
// a device of 254 pixels to the inch. The metafiles are as big, one logical unit a pixel.

/// The whole picture, in device pixels.
EmfBuilder &fillAll(EmfBuilder &emf)
{
    return emf.add(EmfRecord::Rectangle, {0, 0, 254, 254});
}

/// A 1 x 1 red bitmap stretched over the whole picture.
EmfBuilder &redBitmapOverAll(EmfBuilder &emf)
{
    LeBytes bits;
    bits.u8(0).u8(0).u8(0xff).u8(0); // one red pixel, its row padded
    return emf.stretchDiBits(QRect(0, 0, 254, 254), QSize(1, 1), dibInfoHeader(1, 1, 24), bits.bytes());
}

WmfBuilder &fillAll(WmfBuilder &wmf)
{
    return wmf.add(WmfRecord::Rectangle, {97, 97, 0, 0});
}

constexpr QRgb Red = qRgb(255, 0, 0), Blue = qRgb(0, 0, 255), Green = qRgb(0, 255, 0), Yellow = qRgb(255, 255, 0),
               White = qRgb(255, 255, 255), Black = qRgb(0, 0, 0);

/// A hand-built file drawn: a metafile by its placeable key, else an enhanced metafile.
QImage drawn(const QByteArray &bytes)
{
    return bytes.startsWith("\xD7\xCD\xC6\x9A") ? loadWindowsMetafile(bytes).image : loadEnhancedMetafile(bytes).image;
}

QRgb at(const QImage &image, int x, int y)
{
    return image.pixel(x, y) | 0xff000000u;
}

// ---- Pattern brushes -----------------------------------------------------------------------

struct PatternCase
{
    const char *name;
    std::function<QByteArray()> file;
    QRgb left;  // the colour of the pattern's set bits (its left half)
    QRgb right; // the colour of its clear bits
};

void PrintTo(const PatternCase &row, std::ostream *os)
{
    *os << row.name;
}

// Every row of the 8 x 8 pattern is 0xF0: four set bits, then four clear ones.
constexpr quint8 HalfSet = 0xF0;

QByteArray emfPattern(EmfRecord type, const std::vector<QRgb> &colours, bool coloursAfterSelect)
{
    EmfBuilder emf;
    if (!coloursAfterSelect)
        emf.textColor(Red).bkColor(Blue);
    const MonoDib dib = monoDib(8, HalfSet, colours);
    emf.dibBrush(type, 1, dib.info, dib.bits).selectObject(1);
    if (coloursAfterSelect)
        emf.textColor(Red).bkColor(Blue);
    return fillAll(emf.selectStock(StockObject::NullPen)).bytes();
}

QByteArray wmfPattern(BrushStyle style)
{
    const MonoDib dib = monoDib(8, HalfSet, {Green, Yellow});
    LeBytes brush; // META_DIBCREATEPATTERNBRUSH, into the lowest free object slot
    brush.u16(quint16(style)).u16(DibRgbColors).append(dib.info).append(dib.bits);
    WmfBuilder wmf;
    wmf.textColor(Red).bkColor(Blue).add(WmfRecord::DibCreatePatternBrush, brush.bytes()).selectObject(0);
    wmf.add(WmfRecord::CreatePenIndirect, {qint16(PenNull), 0, 0, 0, 0}).selectObject(1);
    return fillAll(wmf).bytes();
}

class PatternBrush : public testing::TestWithParam<PatternCase>
{ };

// A one-bit pattern brush draws its clear bits in the text colour and its set bits in the
// background colour, both as they are when the shape is filled; a DIB pattern brush keeps the
// colours of its own table.
TEST_P(PatternBrush, FillsInTheColoursGdiGivesIt)
{
    const QImage image = drawn(GetParam().file());
    ASSERT_EQ(image.size(), QSize(96, 96));
    int wrong = 0;
    for (int y = 8; y < 88; ++y)
        for (int x = 8; x < 88; ++x)
            wrong += at(image, x, y) != (x % 8 < 4 ? GetParam().left : GetParam().right);
    EXPECT_EQ(wrong, 0) << "at (10, 10): " << std::hex << at(image, 10, 10) << ", at (14, 10): " << at(image, 14, 10);
}

const PatternCase PatternCases[] = {
    {"MonoBrushWithoutColourTable", [] { return emfPattern(EmfRecord::CreateMonoBrush, {}, false); }, Blue, Red},
    {"MonoBrushWithColourTable",
     [] {
         return emfPattern(EmfRecord::CreateMonoBrush, {Black, White}, false);
     },
     Blue, Red},
    {"MonoBrushColoursSetAfterSelecting",
     [] {
         return emfPattern(EmfRecord::CreateMonoBrush, {Black, White}, true);
     },
     Blue, Red},
    {"DibPatternBrushKeepsItsColours",
     [] {
         return emfPattern(EmfRecord::CreateDibPatternBrushPt, {Green, Yellow}, false);
     },
     Yellow, Green},
    {"WmfPatternStyleIsMono", [] { return wmfPattern(BrushPattern); }, Blue, Red},
    {"WmfDibPatternKeepsItsColours", [] { return wmfPattern(BrushDibPatternPt); }, Yellow, Green},
};

INSTANTIATE_TEST_SUITE_P(Fills, PatternBrush, testing::ValuesIn(PatternCases));

// ---- Clips after a restored state ----------------------------------------------------------

struct ClipCase
{
    const char *name;
    std::function<void(EmfBuilder &)> draw; // paints the whole picture red
};

void PrintTo(const ClipCase &row, std::ostream *os)
{
    *os << row.name;
}

class ClipAfterRestore : public testing::TestWithParam<ClipCase>
{ };

// Device pixels 0-126 and 127-253 are image pixels 0-47 and 48-95. The clip is an L of three
// quarters: everything but the bottom right quarter.
const std::vector<QRect> ThreeQuarters = {QRect(0, 0, 254, 127), QRect(0, 127, 127, 127)};

// A state without a clip, restored, and then a clip that is not a rectangle: the drawing after
// it stays inside the clip (Qt lost such a clip once clipping had been switched off).
TEST_P(ClipAfterRestore, LaterDrawingKeepsToTheClip)
{
    EmfBuilder emf;
    emf.add(EmfRecord::SaveDc, {}).add(EmfRecord::IntersectClipRect, {0, 0, 127, 127});
    emf.add(EmfRecord::RestoreDc, {-1}).clipRegion(ThreeQuarters, RgnCopy);
    GetParam().draw(emf);
    const QImage image = loadEnhancedMetafile(emf.bytes()).image;
    ASSERT_EQ(image.size(), QSize(96, 96));
    int wrong = 0;
    for (int y = 2; y < 94; ++y)
        for (int x = 2; x < 94; ++x)
            if (std::abs(x - 48) > 1 && std::abs(y - 48) > 1)
                wrong += at(image, x, y) != (x > 48 && y > 48 ? White : Red);
    EXPECT_EQ(wrong, 0) << "bottom right: " << std::hex << at(image, 80, 80);
}

const ClipCase ClipCases[] = {
    {"Bitmap", [](EmfBuilder &emf) { redBitmapOverAll(emf); }},
    {"Shape",
     [](EmfBuilder &emf) { fillAll(emf.solidBrush(1, Red).selectObject(1).selectStock(StockObject::NullPen)); }},
    {"BitmapAfterAnEmptyCopy",
     [](EmfBuilder &emf) { redBitmapOverAll(emf.clipRegion({}, RgnCopy).clipRegion(ThreeQuarters, RgnCopy)); }},
};

INSTANTIATE_TEST_SUITE_P(Clips, ClipAfterRestore, testing::ValuesIn(ClipCases));

// ---- Strokes thinner than a pixel ----------------------------------------------------------

struct ThinCase
{
    const char *name;
    std::function<void(EmfBuilder &)> setup; // the mapping
    QPoint from, to;                         // the line, logical
    bool vertical;                           // the line runs down image column `at`, else along row `at`
    int at;
};

void PrintTo(const ThinCase &row, std::ostream *os)
{
    *os << row.name;
}

class ThinStroke : public testing::TestWithParam<ThinCase>
{ };

// A pen five units wide, in a mapping that keeps it wide one way and squeezes it to half a
// pixel the other way, still draws its line one pixel wide where the line lies between pixel
// centres.
TEST_P(ThinStroke, DrawsAtLeastOnePixelWide)
{
    const ThinCase &c = GetParam();
    EmfBuilder emf;
    c.setup(emf);
    emf.add(EmfRecord::CreatePen, {1, PenSolid, 5, 0, 0}).selectObject(1);
    emf.add(EmfRecord::MoveToEx, {c.from.x(), c.from.y()}).add(EmfRecord::LineTo, {c.to.x(), c.to.y()});
    const QImage image = loadEnhancedMetafile(emf.bytes()).image;
    ASSERT_EQ(image.size(), QSize(96, 96));
    int drawn = 0;
    for (int i = 20; i < 76; ++i) {
        for (int across = c.at - 1; across <= c.at + 1; ++across) {
            if (qGray(c.vertical ? image.pixel(across, i) : image.pixel(i, across)) < 128) {
                ++drawn;
                break;
            }
        }
    }
    EXPECT_EQ(drawn, 56);
}

// Logical x to image x is 0.0962 in the first mapping: 405 lands on 38.96, 0.48 pixels across.
const ThinCase ThinCases[] = {
    {"NarrowWindowWidth",
     [](EmfBuilder &emf) {
         emf.add(EmfRecord::SetMapMode, {MapAnisotropic}).add(EmfRecord::SetWindowExtEx, {1000, 10});
         emf.add(EmfRecord::SetViewportExtEx, {254, 254});
     },
     QPoint(405, 1), QPoint(405, 9), true, 39},
    {"NarrowWindowHeight",
     [](EmfBuilder &emf) {
         emf.add(EmfRecord::SetMapMode, {MapAnisotropic}).add(EmfRecord::SetWindowExtEx, {10, 1000});
         emf.add(EmfRecord::SetViewportExtEx, {254, 254});
     },
     QPoint(1, 405), QPoint(9, 405), false, 39},
    {"WorldTransform", // x scaled by 0.25, y by 8 (floats)
     [](EmfBuilder &emf) {
         emf.add(EmfRecord::SetWorldTransform, {0x3E800000, 0, 0, 0x41000000, 0, 0});
     },
     QPoint(411, 4), QPoint(411, 28), true, 39},
};

INSTANTIATE_TEST_SUITE_P(Pens, ThinStroke, testing::ValuesIn(ThinCases));

// ---- Dashed pens ---------------------------------------------------------------------------

/// The pens' records: EMR_CREATEPEN, or EMR_EXTCREATEPEN with a solid brush and style entries.
QByteArray createPen(quint32 style, qint32 width)
{
    LeBytes b;
    b.u32(1).u32(style).i32(width).i32(0).u32(0);
    return b.bytes();
}

QByteArray extCreatePen(quint32 style, quint32 width, const std::vector<quint32> &dashes)
{
    LeBytes b;
    b.u32(1).u32(0).u32(0).u32(0).u32(0); // no pattern bitmap
    b.u32(style).u32(width).u32(BrushSolid).u32(0).u32(0).u32(quint32(dashes.size()));
    for (quint32 d : dashes)
        b.u32(d);
    return b.bytes();
}

struct DashCase
{
    const char *name;
    std::function<QByteArray()> file; // a black horizontal line along image row 48, x 10 to 86
    int runs;                         // runs of black along that row: 1 is solid, 0 any dashes
};

void PrintTo(const DashCase &row, std::ostream *os)
{
    *os << row.name;
}

QByteArray emfLine(EmfRecord penRecord, const QByteArray &pen)
{
    EmfBuilder emf;
    emf.add(penRecord, pen).selectObject(1);
    // 254 device pixels to 96 image pixels: row 48 is device 127.
    emf.add(EmfRecord::MoveToEx, {26, 127}).add(EmfRecord::LineTo, {228, 127});
    return emf.bytes();
}

QByteArray wmfLine(PenStyle style, qint16 width)
{
    WmfBuilder wmf;
    wmf.add(WmfRecord::CreatePenIndirect, {qint16(style), width, 0, 0, 0}).selectObject(0);
    wmf.add(WmfRecord::MoveTo, {48, 10}).add(WmfRecord::LineTo, {48, 86}); // y, x
    return wmf.bytes();
}

class DashedPen : public testing::TestWithParam<DashCase>
{ };

// GDI draws a CreatePen pen wider than one unit solid whatever its dash style, dashes a
// geometric pen of ExtCreatePen at any width, and dashes a user-styled pen by its own entries.
TEST_P(DashedPen, DashesAsGdiDoes)
{
    const QImage image = drawn(GetParam().file());
    ASSERT_EQ(image.size(), QSize(96, 96));
    int runs = 0;
    bool inRun = false;
    for (int x = 12; x < 84; ++x) {
        const bool black = qGray(image.pixel(x, 48)) < 128;
        runs += black && !inRun ? 1 : 0;
        inRun = black;
    }
    if (GetParam().runs == 0)
        EXPECT_GT(runs, 1);
    else
        EXPECT_EQ(runs, GetParam().runs);
}

constexpr quint32 Geometric = 0x10000, FlatCap = PenEndCapFlat;

const DashCase DashCases[] = {
    {"CreatePenThinDash", [] { return emfLine(EmfRecord::CreatePen, createPen(PenDash, 1)); }, 0},
    {"CreatePenWideDashIsSolid", [] { return emfLine(EmfRecord::CreatePen, createPen(PenDash, 8)); }, 1},
    {"CreatePenWideDotIsSolid", [] { return emfLine(EmfRecord::CreatePen, createPen(PenDot, 8)); }, 1},
    {"MetafileWideDashIsSolid", [] { return wmfLine(PenDash, 3); }, 1},
    {"GeometricWideDash",
     [] { return emfLine(EmfRecord::ExtCreatePen, extCreatePen(Geometric | FlatCap | PenDash, 8, {})); }, 0},
    // 30 device pixels on, 30 off: 11.3 image pixels each, over 72 pixels
    {"UserStyleGeometric",
     [] {
         return emfLine(EmfRecord::ExtCreatePen, extCreatePen(Geometric | FlatCap | PenUserStyle, 8, {30, 30}));
     },
     4},
    {"UserStyleOddEntries", // on 30, off 10, on 20, then off 30, on 10, off 20
     [] {
         return emfLine(EmfRecord::ExtCreatePen, extCreatePen(Geometric | FlatCap | PenUserStyle, 8, {30, 10, 20}));
     },
     5},
    {"UserStyleWithoutEntriesIsSolid",
     [] { return emfLine(EmfRecord::ExtCreatePen, extCreatePen(Geometric | FlatCap | PenUserStyle, 8, {})); }, 1},
    {"UserStyleFinerThanAPixelIsSolid",
     [] {
         return emfLine(EmfRecord::ExtCreatePen, extCreatePen(Geometric | FlatCap | PenUserStyle, 8, {1, 1}));
     },
     1},
};

INSTANTIATE_TEST_SUITE_P(Pens, DashedPen, testing::ValuesIn(DashCases));

} // namespace
