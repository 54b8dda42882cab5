// Loading a large bitmap of each kind through the picture loader against Qt's reader alone on the
// same file, run by turns (interleaved.h): wall_ratio and cpu_ratio are the loader over Qt.
// Memory: the heap's peak during one load above what was held before it, less the picture
// itself, counted by the allocator this benchmark links in (allocationcount.cpp); extra_copies
// is that as a number of copies of the file. Run from the build folder: ./bench/picture_bench
#include "allocationcount.h"
#include "bigbitmaps.h"
#include "interleaved.h"

#include "picture/pictureloader.h"

#include <QFile>
#include <QImageReader>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <map>

namespace {

using novu::bench::BitmapKind;

constexpr int Side = 4000;

const QString &bigBitmapPath(BitmapKind kind)
{
    static QTemporaryDir dir;
    static std::map<BitmapKind, QString> paths;
    auto found = paths.find(kind);
    if (found == paths.end()) {
        const QString file = dir.filePath(QString::fromLatin1(novu::bench::kindName(kind)) + QStringLiteral(".bmp"));
        if (!novu::bench::writeBigBitmap(file, kind, Side))
            qFatal("cannot write the benchmark bitmap");
        found = paths.emplace(kind, file).first;
    }
    return found->second;
}

QImage readWithQt(const QString &path)
{
    QImageReader reader(path, "bmp");
    return reader.read();
}

// Heap bytes one load holds at its peak beyond what it returns.
template <typename Load> double extraBytes(const Load &load)
{
    const std::size_t before = novu::bench::heapBytes();
    novu::bench::resetHeapPeak();
    const QImage image = load();
    return double(novu::bench::heapPeak() - before) - double(image.sizeInBytes());
}

void loaderVsQtReader(benchmark::State &state, BitmapKind kind)
{
    const QString &path = bigBitmapPath(kind);
    const auto program = [&] { return novu::loadPictureFile(path).image; };
    const auto floor = [&] { return readWithQt(path); };
    if (program().size() != QSize(Side, Side) || floor().size() != QSize(Side, Side)) {
        state.SkipWithError("a reader could not read the bitmap");
        return;
    }
    novu::bench::interleaved(
        state, [&] { benchmark::DoNotOptimize(program().constBits()); },
        [&] { benchmark::DoNotOptimize(floor().constBits()); });
    const double fileBytes = double(QFile(path).size());
    state.counters["file_MB"] = fileBytes / 1e6;
    state.counters["extra_MB"] = extraBytes(program) / 1e6;
    state.counters["extra_copies"] = extraBytes(program) / fileBytes;
    state.counters["floor_extra_MB"] = extraBytes(floor) / 1e6;
}

} // namespace

BENCHMARK_CAPTURE(loaderVsQtReader, rgb24, BitmapKind::Rgb24)->Iterations(12)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(loaderVsQtReader, rle8, BitmapKind::Rle8)->Iterations(12)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(loaderVsQtReader, rle4, BitmapKind::Rle4)->Iterations(12)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(loaderVsQtReader, rgb555, BitmapKind::Rgb555)->Iterations(12)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(loaderVsQtReader, bitfields565, BitmapKind::Bitfields565)
    ->Iterations(12)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(loaderVsQtReader, bitfields32, BitmapKind::Bitfields32)
    ->Iterations(12)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
