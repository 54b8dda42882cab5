// The metafiles that once held the loader for seconds or minutes, drawn by turns with a floor of
// the same size that any player draws quickly (interleaved.h): wall_ratio and cpu_ratio are the
// hard picture over its floor, program_cpu_ms what the hard one costs. canvas_MB: the pixels 19
// such pictures hold in the window. Run from the build folder: ./bench/metafile_bench
#include "interleaved.h"

#include "picture/metafile.h"
#include "picture/renderlimits.h"
#include "tests/picture/metafilebuilder.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>

namespace {

using namespace novu::metafile;
using namespace novu::testfiles;

constexpr int Side = 1400; // image pixels: the canvas of a large picture, below the cap

EmfHeader header()
{
    EmfHeader h;
    const int device = Side * 254 / 96;
    h.bounds = QRect(0, 0, device, device);
    h.frame = QRect(QPoint(0, 0), QPoint(device * 10, device * 10));
    return h;
}

constexpr int DeviceSide = Side * 254 / 96;

/// Points all over the picture in a fixed pseudo-random order: a polygon crossing itself
/// everywhere, or a polyline whose every segment is long.
std::vector<qint32> tangle(int points, quint32 seed = 12345)
{
    std::vector<qint32> v{0, 0, DeviceSide, DeviceSide, points};
    for (int i = 0; i < 2 * points; ++i) {
        seed = seed * 1103515245u + 12345u;
        v.push_back(qint32((seed >> 8) % DeviceSide));
    }
    return v;
}

/// As many points on a circle: the same record, no crossing.
std::vector<qint32> circle(int points)
{
    std::vector<qint32> v{0, 0, DeviceSide, DeviceSide, points};
    for (int i = 0; i < points; ++i) {
        const double a = 2 * std::numbers::pi * i / points;
        v.push_back(qint32(DeviceSide / 2 + DeviceSide / 2 * std::cos(a)));
        v.push_back(qint32(DeviceSide / 2 + DeviceSide / 2 * std::sin(a)));
    }
    return v;
}

QByteArray polygons(int count, const std::vector<qint32> &points)
{
    EmfBuilder emf(header());
    for (int i = 0; i < count; ++i)
        emf.add(EmfRecord::Polygon, points);
    return emf.bytes();
}

QByteArray polyline(const std::vector<qint32> &points, PenStyle style)
{
    EmfBuilder emf(header());
    emf.add(EmfRecord::CreatePen, {1, qint32(style), 1, 0, 0}).selectObject(1);
    emf.add(EmfRecord::Polyline, points);
    return emf.bytes();
}

QByteArray clippedFills(bool clip, int rop2, int fills)
{
    EmfBuilder emf(header());
    if (clip) {
        std::vector<QRect> rects; // 63 x 63 small squares over the whole picture
        for (int y = 0; y < 63; ++y)
            for (int x = 0; x < 63; ++x)
                rects.push_back(QRect(x * DeviceSide / 63, y * DeviceSide / 63, DeviceSide / 126, DeviceSide / 126));
        emf.clipRegion(rects, RgnCopy);
    }
    emf.add(EmfRecord::SetRop2, {rop2}).selectStock(StockObject::NullPen);
    for (int i = 0; i < fills; ++i)
        emf.add(EmfRecord::Rectangle, {0, 0, DeviceSide, DeviceSide});
    return emf.bytes();
}

void compare(benchmark::State &state, const QByteArray &hard, const QByteArray &floor)
{
    novu::bench::interleaved(
        state, [&] { benchmark::DoNotOptimize(novu::loadEnhancedMetafile(hard).image.constBits()); },
        [&] { benchmark::DoNotOptimize(novu::loadEnhancedMetafile(floor).image.constBits()); });
    state.counters["file_MB"] = double(hard.size()) / 1e6;
}

// 20,000 points crossing everywhere, against 20,000 points on a circle.
void selfCrossingPolygon(benchmark::State &state)
{
    compare(state, polygons(1, tangle(20000)), polygons(1, circle(20000)));
}

// A 16 MB file of 8 polygons of 250,000 points: refused once the budget is spent.
void sixteenMegabytesOfPolygons(benchmark::State &state)
{
    compare(state, polygons(8, tangle(250000)), polygons(8, circle(250000)));
}

// 120,000 long dashed segments against the same solid.
void dashedPolyline(benchmark::State &state)
{
    const std::vector<qint32> points = tangle(120000);
    compare(state, polyline(points, PenDash), polyline(points, PenSolid));
}

// 1,000 XOR fills through a clip of 3,969 rectangles against 1,000 plain fills.
void xorFillsThroughAClip(benchmark::State &state)
{
    compare(state, clippedFills(true, Rop2XorPen, 1000), clippedFills(false, Rop2CopyPen, 1000));
}

// 19 metafiles stating a huge size: their canvases, against one bitmap of the preview's size.
void canvasesOfHugePictures(benchmark::State &state)
{
    EmfHeader huge;
    huge.bounds = QRect(0, 0, 100000, 100000);
    huge.frame = QRect(QPoint(0, 0), QPoint(1000000, 1000000));
    const QByteArray file = EmfBuilder(huge).bytes();
    double bytes = 0;
    for (auto _ : state) {
        bytes = 0;
        for (int slot = 0; slot < 19; ++slot)
            bytes += double(novu::loadEnhancedMetafile(file).image.sizeInBytes());
    }
    state.counters["canvas_MB"] = bytes / 1e6;
    state.counters["cap_MB"] = double(MaxCanvasPixels) * 4 * 19 / 1e6;
}

} // namespace

BENCHMARK(selfCrossingPolygon)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(sixteenMegabytesOfPolygons)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(dashedPolyline)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(xorFillsThroughAClip)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(canvasesOfHugePictures)->Iterations(1)->Unit(benchmark::kMillisecond);

#include "widgetsmain.h"
