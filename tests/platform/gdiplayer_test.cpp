// The GDI player's drawing, on hand-built enhanced metafiles and metafiles: pattern brushes in
// the colours GDI gives them, clips after a restored state, and strokes thinner than a pixel.

#include "platform/picture/gdiplayer.h"
#include "platform/picture/metafile.h"
#include "platform/picture/metafilerecords.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QImage>
#include <QtEndian>

#include <functional>
#include <vector>

using namespace novu;
using namespace novu::metafile;

namespace {

/// Little-endian values appended one after another.
class Bytes
{
public:
    Bytes &u8(quint8 v)
    {
        mB.append(char(v));
        return *this;
    }
    Bytes &u16(quint16 v) { return u8(quint8(v & 0xff)).u8(quint8(v >> 8)); }
    Bytes &u32(quint32 v) { return u16(quint16(v & 0xffff)).u16(quint16(v >> 16)); }
    Bytes &i32(qint32 v) { return u32(quint32(v)); }
    Bytes &i16(qint16 v) { return u16(quint16(v)); }
    Bytes &append(const QByteArray &b)
    {
        mB.append(b);
        return *this;
    }
    qsizetype size() const { return mB.size(); }
    const QByteArray &bytes() const { return mB; }

private:
    QByteArray mB;
};

/// A one-bit DIB: its info block (a 40-byte header and `colours` table entries) and its rows,
/// every row the same byte (most significant bit leftmost).
struct MonoDib
{
    QByteArray info;
    QByteArray bits;
};

MonoDib monoDib(int side, quint8 row, const std::vector<QRgb> &colours)
{
    Bytes info;
    info.u32(40).i32(side).i32(side).u16(1).u16(1).u32(0).u32(0).u32(0).u32(0).u32(quint32(colours.size())).u32(0);
    for (QRgb c : colours)
        info.u8(quint8(qBlue(c))).u8(quint8(qGreen(c))).u8(quint8(qRed(c))).u8(0);
    Bytes bits;
    const int stride = (side + 31) / 32 * 4;
    for (int y = 0; y < side; ++y) {
        bits.u8(row);
        for (int i = 1; i < stride; ++i)
            bits.u8(0);
    }
    return {info.bytes(), bits.bytes()};
}

/// An enhanced metafile 96 x 96 image pixels big: one inch, recorded on a device of 10 pixels a
/// millimetre (254 device pixels to the inch). Records go in by type and 32-bit values, or by
/// type and ready bytes; bytes() adds EMR_EOF and the header's counts.
class Emf
{
public:
    Emf()
    {
        mB.u32(quint32(EmfRecord::Header)).u32(88);
        mB.i32(0).i32(0).i32(253).i32(253);     // bounds (device pixels)
        mB.i32(0).i32(0).i32(2540).i32(2540);   // frame (0.01 mm): one inch square
        mB.u32(0x464D4520).u32(0x10000);        // signature, version
        mB.u32(0).u32(0);                       // bytes, records: filled in by bytes()
        mB.u16(8).u16(0).u32(0).u32(0).u32(0);  // handles, reserved, description, palette
        mB.i32(1000).i32(750).i32(100).i32(75); // device: 1000 x 750 px = 100 x 75 mm
        mRecords = 1;
    }
    Emf &add(EmfRecord type, std::initializer_list<qint32> values)
    {
        Bytes body;
        for (qint32 v : values)
            body.i32(v);
        return add(type, body.bytes());
    }
    Emf &add(EmfRecord type, const QByteArray &body)
    {
        mB.u32(quint32(type)).u32(quint32(8 + body.size())).append(body);
        ++mRecords;
        return *this;
    }
    QByteArray bytes() const
    {
        Bytes b = mB;
        b.u32(quint32(EmfRecord::Eof)).u32(20).u32(0).u32(16).u32(20);
        QByteArray out = b.bytes();
        qToLittleEndian(quint32(out.size()), out.data() + 48);
        qToLittleEndian(quint32(mRecords + 1), out.data() + 52);
        return out;
    }

    // Common records.
    Emf &selectStock(StockObject object)
    {
        return add(EmfRecord::SelectObject, {qint32(StockObjectFlag | quint32(object))});
    }
    Emf &textColor(QRgb c) { return add(EmfRecord::SetTextColor, {qint32(colorRef(c))}); }
    Emf &bkColor(QRgb c) { return add(EmfRecord::SetBkColor, {qint32(colorRef(c))}); }
    /// A brush record of the DIB kind (EMR_CREATEMONOBRUSH, EMR_CREATEDIBPATTERNBRUSHPT).
    Emf &dibBrush(EmfRecord type, quint32 index, const MonoDib &dib)
    {
        Bytes body;
        body.u32(index)
            .u32(0)
            .u32(32)
            .u32(quint32(dib.info.size()))
            .u32(quint32(32 + dib.info.size()))
            .u32(quint32(dib.bits.size()))
            .append(dib.info)
            .append(dib.bits);
        return add(type, body.bytes());
    }
    /// The whole picture, in device pixels.
    Emf &fillAll() { return add(EmfRecord::Rectangle, {0, 0, 254, 254}); }
    /// A 1 x 1 red bitmap stretched over the whole picture.
    Emf &redBitmapOverAll()
    {
        Bytes body;
        body.i32(0).i32(0).i32(253).i32(253);           // bounds
        body.i32(0).i32(0).i32(0).i32(0).i32(1).i32(1); // dest x, y; source x, y, width, height
        body.u32(80).u32(40).u32(120).u32(4);           // the info block and the bits
        body.u32(DibRgbColors).u32(SrcCopy).i32(254).i32(254);
        body.u32(40).i32(1).i32(1).u16(1).u16(24).u32(0).u32(0).u32(0).u32(0).u32(0).u32(0);
        body.u8(0).u8(0).u8(0xff).u8(0); // one red pixel, its row padded
        return add(EmfRecord::StretchDiBits, body.bytes());
    }
    /// EMR_EXTSELECTCLIPRGN with rectangles in device pixels.
    Emf &clipRegion(const std::vector<QRect> &rects, RegionMode mode)
    {
        Bytes body;
        body.u32(quint32(32 + 16 * rects.size())).u32(quint32(mode));
        body.u32(32).u32(1).u32(quint32(rects.size())).u32(quint32(16 * rects.size())).i32(0).i32(0).i32(254).i32(254);
        for (const QRect &r : rects)
            body.i32(r.left()).i32(r.top()).i32(r.right() + 1).i32(r.bottom() + 1);
        return add(EmfRecord::ExtSelectClipRgn, body.bytes());
    }

    static quint32 colorRef(QRgb c) { return quint32(qRed(c)) | quint32(qGreen(c)) << 8 | quint32(qBlue(c)) << 16; }

private:
    Bytes mB;
    int mRecords = 0;
};

/// A placeable metafile 96 x 96 image pixels big, 96 logical units an inch (one unit a pixel).
class Wmf
{
public:
    Wmf()
    {
        mB.u32(0x9AC6CDD7).u16(0).i16(0).i16(0).i16(96).i16(96).u16(96).u32(0);
        quint16 checksum = 0;
        for (int i = 0; i < 10; ++i)
            checksum ^= qFromLittleEndian<quint16>(mB.bytes().constData() + 2 * i);
        mB.u16(checksum);
        mB.u16(1).u16(9).u16(0x0300).u32(0).u16(4).u32(0).u16(0); // the header: 4 objects
    }
    Wmf &add(WmfRecord function, std::initializer_list<qint16> params)
    {
        Bytes body;
        for (qint16 v : params)
            body.i16(v);
        return add(function, body.bytes());
    }
    Wmf &add(WmfRecord function, const QByteArray &body)
    {
        mB.u32(quint32(3 + body.size() / 2)).u16(quint16(function)).append(body);
        return *this;
    }
    QByteArray bytes() const
    {
        Bytes b = mB;
        b.u32(3).u16(quint16(WmfRecord::Eof));
        return b.bytes();
    }

    Wmf &textColor(QRgb c) { return add(WmfRecord::SetTextColor, colour(c)); }
    Wmf &bkColor(QRgb c) { return add(WmfRecord::SetBkColor, colour(c)); }
    /// META_DIBCREATEPATTERNBRUSH of the style, into the lowest free object slot.
    Wmf &dibBrush(BrushStyle style, const MonoDib &dib)
    {
        Bytes body;
        body.u16(quint16(style)).u16(DibRgbColors).append(dib.info).append(dib.bits);
        return add(WmfRecord::DibCreatePatternBrush, body.bytes());
    }
    Wmf &nullPen() { return add(WmfRecord::CreatePenIndirect, {qint16(PenNull), 0, 0, 0, 0}); }
    Wmf &fillAll() { return add(WmfRecord::Rectangle, {97, 97, 0, 0}); }

private:
    static QByteArray colour(QRgb c)
    {
        Bytes b;
        b.u32(Emf::colorRef(c));
        return b.bytes();
    }
    Bytes mB;
};

constexpr QRgb Red = qRgb(255, 0, 0), Blue = qRgb(0, 0, 255), Green = qRgb(0, 255, 0), Yellow = qRgb(255, 255, 0),
               White = qRgb(255, 255, 255), Black = qRgb(0, 0, 0);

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
    Emf emf;
    if (!coloursAfterSelect)
        emf.textColor(Red).bkColor(Blue);
    emf.dibBrush(type, 1, monoDib(8, HalfSet, colours)).add(EmfRecord::SelectObject, {1});
    if (coloursAfterSelect)
        emf.textColor(Red).bkColor(Blue);
    return emf.selectStock(StockObject::NullPen).fillAll().bytes();
}

QByteArray wmfPattern(BrushStyle style)
{
    return Wmf()
        .textColor(Red)
        .bkColor(Blue)
        .dibBrush(style, monoDib(8, HalfSet, {Green, Yellow}))
        .add(WmfRecord::SelectObject, {0})
        .nullPen()
        .add(WmfRecord::SelectObject, {1})
        .fillAll()
        .bytes();
}

class PatternBrush : public testing::TestWithParam<PatternCase>
{ };

// A one-bit pattern brush draws its clear bits in the text colour and its set bits in the
// background colour, both as they are when the shape is filled; a DIB pattern brush keeps the
// colours of its own table.
TEST_P(PatternBrush, FillsInTheColoursGdiGivesIt)
{
    const QByteArray bytes = GetParam().file();
    const QImage image =
        bytes.startsWith("\xD7\xCD\xC6\x9A") ? loadWindowsMetafile(bytes).image : loadEnhancedMetafile(bytes).image;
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
    std::function<void(Emf &)> draw; // paints the whole picture red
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
    Emf emf;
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
    {"Bitmap", [](Emf &emf) { emf.redBitmapOverAll(); }},
    {"Shape",
     [](Emf &emf) {
         emf.add(EmfRecord::CreateBrushIndirect, {1, BrushSolid, 0x0000FF, 0}).add(EmfRecord::SelectObject, {1});
         emf.selectStock(StockObject::NullPen).fillAll();
     }},
    {"BitmapAfterAnEmptyCopy",
     [](Emf &emf) { emf.clipRegion({}, RgnCopy).clipRegion(ThreeQuarters, RgnCopy).redBitmapOverAll(); }},
};

INSTANTIATE_TEST_SUITE_P(Clips, ClipAfterRestore, testing::ValuesIn(ClipCases));

// ---- Strokes thinner than a pixel ----------------------------------------------------------

struct ThinCase
{
    const char *name;
    std::function<void(Emf &)> setup; // the mapping
    QPoint from, to;                  // the line, logical
    bool vertical;                    // the line runs down image column `at`, else along row `at`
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
    Emf emf;
    c.setup(emf);
    emf.add(EmfRecord::CreatePen, {1, PenSolid, 5, 0, 0}).add(EmfRecord::SelectObject, {1});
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
     [](Emf &emf) {
         emf.add(EmfRecord::SetMapMode, {MapAnisotropic}).add(EmfRecord::SetWindowExtEx, {1000, 10});
         emf.add(EmfRecord::SetViewportExtEx, {254, 254});
     },
     QPoint(405, 1), QPoint(405, 9), true, 39},
    {"NarrowWindowHeight",
     [](Emf &emf) {
         emf.add(EmfRecord::SetMapMode, {MapAnisotropic}).add(EmfRecord::SetWindowExtEx, {10, 1000});
         emf.add(EmfRecord::SetViewportExtEx, {254, 254});
     },
     QPoint(1, 405), QPoint(9, 405), false, 39},
    {"WorldTransform", // x scaled by 0.25, y by 8 (floats)
     [](Emf &emf) {
         emf.add(EmfRecord::SetWorldTransform, {0x3E800000, 0, 0, 0x41000000, 0, 0});
     },
     QPoint(411, 4), QPoint(411, 28), true, 39},
};

INSTANTIATE_TEST_SUITE_P(Pens, ThinStroke, testing::ValuesIn(ThinCases));

} // namespace
