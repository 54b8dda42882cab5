// novu-skin check of a 19 x 48 MB pair against a floor process that reads each piece and decodes
// it in memory (check_floor), the two run by turns; the ratio of the medians counts.
#include "bigbitmaps.h"
#include "processrun.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

using novu::bench::Command;

constexpr int SlotCount = 19;
constexpr int Side = 4000; // 4000 x 4000 at 24 bits: 48 MB a piece

void BM_CheckVsReadAndDecode(benchmark::State &state)
{
    QTemporaryDir dir;
    Command combine{NOVU_SKIN_EXE, "combine", "-q", "--dir", QFile::encodeName(dir.path()).toStdString()};
    Command floor{NOVU_CHECK_FLOOR_EXE, QFile::encodeName(dir.filePath(QStringLiteral("out.bmp"))).toStdString()};
    for (int n = 1; n <= SlotCount; ++n) {
        // Each piece differs a little, as real slots do.
        const QString path = dir.filePath(QStringLiteral("slot%1.bmp").arg(n));
        if (!novu::bench::writeBigBitmap(path, novu::bench::BitmapKind::Rgb24, Side - n))
            qFatal("cannot write the benchmark bitmaps");
        combine.push_back(QFile::encodeName(path).toStdString());
        floor.push_back(std::to_string(QFile(path).size()));
    }
    novu::bench::runProcess(combine, state);
    for (int n = 1; n <= SlotCount; ++n)
        QFile::remove(dir.filePath(QStringLiteral("slot%1.bmp").arg(n)));
    const Command check{NOVU_SKIN_EXE, "check",
                        QFile::encodeName(dir.filePath(QStringLiteral("out.txt"))).toStdString()};
    novu::bench::interleavedMeasured(
        state, [&] { return novu::bench::wholeRun(check, state); },
        [&] { return novu::bench::wholeRun(floor, state); });
}
BENCHMARK(BM_CheckVsReadAndDecode)->Iterations(10)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
