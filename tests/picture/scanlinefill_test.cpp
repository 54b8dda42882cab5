// The player's own polygon fill against the exact rule (QPainterPath::contains at each pixel's
// centre), and the work bounds: self-crossing polygons of many thousand points, clips of many
// rectangles under XOR fills, canvases of pictures that state huge sizes.

#include "metafilebuilder.h"
#include "picture/metafile.h"
#include "picture/metafilerecords.h"
#include "picture/renderlimits.h"
#include "picture/scanlinefill.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainterPath>

#include <functional>
#include <optional>
#include <vector>

using namespace novu;
using namespace novu::metafile;
using namespace novu::testfiles;

namespace {

/// Whether the rule puts a pixel's centre inside: true or false when it does so for every point
/// within a hundredth of a pixel of it, none when an edge passes that close (either is right).
std::optional<bool> centreInside(const QPainterPath &exact, int x, int y)
{
    const QPointF centre(x + 0.5, y + 0.5);
    const bool inside = exact.contains(centre);
    for (const QPointF d : {QPointF(0.01, 0), QPointF(-0.01, 0), QPointF(0, 0.01), QPointF(0, -0.01)})
        if (exact.contains(centre + d) != inside)
            return std::nullopt;
    return inside;
}

constexpr QRgb Red = qRgb(255, 0, 0), White = qRgb(255, 255, 255);

/// Points of a polygon that crosses itself everywhere: a fixed pseudo-random walk over a square.
QPolygonF tangle(int points, double side, quint32 seed = 12345)
{
    QPolygonF polygon;
    for (int i = 0; i < points; ++i) {
        seed = seed * 1103515245u + 12345u;
        const double x = double((seed >> 8) % 10000) / 10000 * side;
        seed = seed * 1103515245u + 12345u;
        const double y = double((seed >> 8) % 10000) / 10000 * side;
        polygon << QPointF(x + 0.013, y + 0.029); // off the pixel centres, so no centre lies on an edge
    }
    return polygon;
}

QPolygonF star(QPointF centre, double radius, int tips)
{
    QPolygonF polygon;
    for (int i = 0; i < tips; ++i) {
        const double angle = 2 * 3.14159265358979 * double(i * (tips / 2)) / tips;
        polygon << centre + QPointF(radius * std::cos(angle) + 0.013, radius * std::sin(angle) + 0.029);
    }
    return polygon;
}

struct FillCase
{
    const char *name;
    std::vector<QPolygonF> polygons;
    bool winding;
};

void PrintTo(const FillCase &row, std::ostream *os)
{
    *os << row.name;
}

class ScanlineShapes : public testing::TestWithParam<FillCase>
{ };

TEST_P(ScanlineShapes, FillsThePixelsWhoseCentreIsInside)
{
    const FillCase &row = GetParam();
    constexpr int Side = 64;
    QPainterPath exact;
    for (const QPolygonF &p : row.polygons) {
        exact.addPolygon(p);
        exact.closeSubpath();
    }
    exact.setFillRule(row.winding ? Qt::WindingFill : Qt::OddEvenFill);
    const ScanlineFill shape(row.polygons, row.winding, QRect(0, 0, Side, Side));
    std::vector<char> filled(Side * Side, 0);
    int overlaps = 0;
    shape.forEachSpan([&](int y, int x0, int x1) {
        for (int x = x0; x < x1; ++x)
            overlaps += filled[size_t(y * Side + x)]++ ? 1 : 0;
    });
    EXPECT_EQ(overlaps, 0) << "a pixel was given twice";
    int wrong = 0, inside = 0;
    for (int y = 0; y < Side; ++y)
        for (int x = 0; x < Side; ++x) {
            const std::optional<bool> want = centreInside(exact, x, y);
            inside += want.value_or(false) ? 1 : 0;
            wrong += want && *want != bool(filled[size_t(y * Side + x)]) ? 1 : 0;
        }
    EXPECT_GT(inside, 0);
    EXPECT_EQ(wrong, 0) << "of " << inside << " pixels inside";
}

const FillCase FillCases[] = {
    {"Triangle", {QPolygonF({QPointF(3.2, 4.1), QPointF(60.7, 20.3), QPointF(20.1, 58.9)})}, false},
    {"StarOddEven", {star(QPointF(32, 32), 30, 7)}, false},
    {"StarWinding", {star(QPointF(32, 32), 30, 7)}, true},
    {"SquareWithHole",
     {QPolygonF({QPointF(4.1, 4.2), QPointF(60.3, 4.2), QPointF(60.3, 60.1), QPointF(4.1, 60.1)}),
      QPolygonF({QPointF(20.2, 20.1), QPointF(40.3, 20.1), QPointF(40.3, 40.2), QPointF(20.2, 40.2)})},
     false},
    {"TangleOddEven", {tangle(300, 64, 99)}, false},
    {"TangleWinding", {tangle(300, 64, 99)}, true},
    {"PartlyOutside", {QPolygonF({QPointF(-40.3, -10.1), QPointF(90.2, 30.7), QPointF(10.4, 120.2)})}, true},
};

INSTANTIATE_TEST_SUITE_P(Fills, ScanlineShapes, testing::ValuesIn(FillCases));

// The work is the rows each edge crosses, whatever the order of the crossings.
TEST(ScanlineWork, IsTheRowsEachEdgeCrosses)
{
    const QPolygonF zigzag = [] {
        QPolygonF p;
        for (int i = 0; i < 20000; ++i)
            p << QPointF(i % 2 ? 63.7 : 0.2, i % 2 ? 63.9 : 0.1); // every edge spans all 64 rows
        return p;
    }();
    EXPECT_EQ(ScanlineFill({zigzag}, false, QRect(0, 0, 64, 64)).crossings(), 20000 * 64);
    EXPECT_EQ(ScanlineFill({zigzag}, false, QRect(0, 0, 64, 16)).crossings(), 20000 * 16);
}

// ---- The player's bounds -------------------------------------------------------------------

/// A picture of side x side image pixels: its device has 254 pixels to the inch, as the
/// builder's default one.
EmfHeader pictureOfSide(int side)
{
    EmfHeader header;
    const int device = side * 254 / 96;
    header.bounds = QRect(0, 0, device, device);
    header.frame = QRect(QPoint(0, 0), QPoint(device * 10, device * 10));
    return header;
}

EmfBuilder &polygon(EmfBuilder &emf, const QPolygonF &points)
{
    std::vector<qint32> values{0, 0, 0, 0, qint32(points.size())};
    for (const QPointF &p : points) {
        values.push_back(qint32(p.x()));
        values.push_back(qint32(p.y()));
    }
    return emf.add(EmfRecord::Polygon, values);
}

/// A spiral of ten turns outwards, closed by the edge back to its start across every turn.
QPolygonF spiral(int points, double side)
{
    QPolygonF polygon;
    for (int i = 0; i < points; ++i) {
        const double t = double(i) / points, angle = 2 * 3.14159265358979 * 10 * t;
        const double r = side * (0.1 + 0.35 * t);
        polygon << QPointF(side / 2 + r * std::cos(angle), side / 2 + r * std::sin(angle));
    }
    return polygon;
}

// A polygon of 20,000 points that crosses itself is filled, every pixel by the odd-even rule.
TEST(PlayerBounds, ASelfCrossingPolygonOfTwentyThousandPointsIsFilled)
{
    constexpr int Side = 200;
    EmfBuilder emf(pictureOfSide(Side));
    emf.solidBrush(1, Red).selectObject(1).selectStock(StockObject::NullPen);
    const QPolygonF device = spiral(20000, Side * 254.0 / 96);
    polygon(emf, device);
    const QImage image = loadEnhancedMetafile(emf.bytes()).image;
    ASSERT_EQ(image.size(), QSize(Side, Side));
    QPainterPath exact;
    QPolygonF pixels;
    for (const QPointF &p : device)
        pixels << QPointF(std::trunc(p.x()), std::trunc(p.y())) * (double(Side) / int(Side * 254 / 96));
    exact.addPolygon(pixels);
    int wrong = 0, red = 0;
    for (int y = 0; y < Side; y += 4)
        for (int x = 0; x < Side; x += 4) {
            const std::optional<bool> inside = centreInside(exact, x, y);
            const bool isRed = (image.pixel(x, y) | 0xff000000u) == Red;
            red += isRed ? 1 : 0;
            wrong += inside && *inside != isRed ? 1 : 0;
        }
    EXPECT_GT(red, Side * Side / 8 / 16);
    EXPECT_EQ(wrong, 0);
}

// The same polygon as a clip path: a fill of the whole picture through it paints the same pixels.
TEST(PlayerBounds, ASelfCrossingClipPathClipsToItsPixels)
{
    constexpr int Side = 200;
    const QPolygonF device = spiral(20000, Side * 254.0 / 96);
    EmfBuilder filled(pictureOfSide(Side));
    filled.solidBrush(1, Red).selectObject(1).selectStock(StockObject::NullPen);
    polygon(filled, device);
    EmfBuilder clipped(pictureOfSide(Side));
    clipped.solidBrush(1, Red).selectObject(1).selectStock(StockObject::NullPen);
    clipped.add(EmfRecord::BeginPath, std::vector<qint32>{});
    polygon(clipped, device);
    clipped.add(EmfRecord::EndPath, std::vector<qint32>{}).add(EmfRecord::SelectClipPath, {RgnCopy});
    const int deviceSide = Side * 254 / 96;
    clipped.add(EmfRecord::Rectangle, {0, 0, deviceSide, deviceSide});
    const QImage want = loadEnhancedMetafile(filled.bytes()).image;
    const QImage got = loadEnhancedMetafile(clipped.bytes()).image;
    ASSERT_EQ(got.size(), want.size());
    int differing = 0;
    for (int y = 0; y < Side; ++y)
        for (int x = 0; x < Side; ++x)
            differing += got.pixel(x, y) != want.pixel(x, y) ? 1 : 0;
    EXPECT_EQ(differing, 0);
}

// Fills are charged by the edges' crossings with pixel rows: enough crossing polygons use up
// the budget, and a rectangle after them is not drawn; a rectangle after a few still is.
TEST(PlayerBounds, CrossingPolygonsSpendTheBudget)
{
    constexpr int Side = 1024;
    const QPolygonF device = tangle(100000, Side * 254.0 / 96);
    // Each edge crosses a third of the rows on average.
    const double crossingsEach = 100000.0 * Side / 3;
    const int overBudget = int(WorkBudget / (8 * crossingsEach)) + 2;
    const auto lastRectangleDrawn = [&](int polygons) {
        EmfBuilder emf(pictureOfSide(Side));
        emf.selectStock(StockObject::NullPen).selectStock(StockObject::BlackBrush);
        for (int i = 0; i < polygons; ++i)
            polygon(emf, device);
        emf.solidBrush(1, Red).selectObject(1).add(EmfRecord::Rectangle, {0, 0, 10, 10});
        const QImage image = loadEnhancedMetafile(emf.bytes()).image;
        return (image.pixel(1, 1) | 0xff000000u) == Red;
    };
    EXPECT_TRUE(lastRectangleDrawn(1));
    EXPECT_FALSE(lastRectangleDrawn(overBudget)) << overBudget << " polygons";
}

// XOR fills through a clip of many rectangles invert exactly the clip's pixels, and twice
// leave the picture as it was.
TEST(PlayerBounds, XorFillsThroughAClipOfManyRectangles)
{
    std::vector<QRect> rects;
    for (int y = 0; y < 63; ++y)
        for (int x = 0; x < 63; ++x)
            rects.push_back(QRect(x * 4, y * 4, 2, 2)); // device pixels: 254 to 96 image pixels
    const auto drawn = [&](int fills) {
        EmfBuilder emf;
        emf.clipRegion(rects, RgnCopy).add(EmfRecord::SetRop2, {Rop2XorPen});
        emf.selectStock(StockObject::NullPen).solidBrush(1, qRgb(255, 255, 0)).selectObject(1);
        for (int i = 0; i < fills; ++i)
            emf.add(EmfRecord::Rectangle, {0, 0, 254, 254});
        return loadEnhancedMetafile(emf.bytes()).image;
    };
    const QImage once = drawn(1), twice = drawn(2);
    int blue = 0, other = 0;
    for (int y = 0; y < once.height(); ++y)
        for (int x = 0; x < once.width(); ++x) {
            const QRgb c = once.pixel(x, y) | 0xff000000u;
            blue += c == qRgb(0, 0, 255) ? 1 : 0; // white XOR yellow
            other += c != qRgb(0, 0, 255) && c != White ? 1 : 0;
            EXPECT_EQ(twice.pixel(x, y) | 0xff000000u, White) << x << "," << y;
        }
    EXPECT_GT(blue, 96 * 96 / 8);
    EXPECT_EQ(other, 0);
}

// However large a picture says it is, its canvas holds at most MaxCanvasPixels: 19 of them
// stay within what the window can hold.
TEST(PlayerBounds, CanvasesStayWithinTheirCap)
{
    for (const int side : {1000, 1448, 3000, 30000}) {
        const Picture picture = loadEnhancedMetafile(EmfBuilder(pictureOfSide(side)).bytes());
        EXPECT_NEAR(picture.size.width(), side, 1);
        EXPECT_LE(qint64(picture.image.width()) * picture.image.height(), MaxCanvasPixels) << side;
        if (qint64(side) * side > MaxCanvasPixels)
            EXPECT_GE(qint64(picture.image.width()) * picture.image.height(), MaxCanvasPixels / 2) << side;
        else
            EXPECT_EQ(picture.image.size(), picture.size);
    }
}

} // namespace
