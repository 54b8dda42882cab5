// novu-skin's start-up against a bare Qt core application, the two processes run in turn in the
// same loop so that the machine's noise falls on both; the ratio of the medians is what counts.
// A probe loads the picture module and Qt Gui: its floor is a core application that reads the
// same bitmap with Qt's reader, for a small one and for 4000 x 4000 ones (plain, and RLE8, which
// the loader decodes itself). A metafile probe needs the Gui application, and shows its cost.
#include "bigbitmaps.h"
#include "processrun.h"

#include <QTemporaryDir>

namespace {

using novu::bench::Command;

void startupAgainstFloor(benchmark::State &state, const Command &tool, const Command &floor)
{
    novu::bench::interleavedMeasured(
        state, [&] { return novu::bench::wholeRun(tool, state); }, [&] { return novu::bench::wholeRun(floor, state); });
}

void BM_VersionVsCoreApplication(benchmark::State &state)
{
    startupAgainstFloor(state, {NOVU_SKIN_EXE, "--version"}, {NOVU_CORE_FLOOR_EXE});
}
BENCHMARK(BM_VersionVsCoreApplication)->Iterations(200)->Unit(benchmark::kMillisecond)->UseRealTime();

constexpr const char *SmallBitmap = NOVU_CORPUS_DIR "/bmp/g/pal8.bmp";

void BM_BitmapProbeVsImageReader(benchmark::State &state)
{
    startupAgainstFloor(state, {NOVU_SKIN_EXE, "probe", SmallBitmap}, {NOVU_IMAGEREADER_FLOOR_EXE, SmallBitmap});
}
BENCHMARK(BM_BitmapProbeVsImageReader)->Iterations(200)->Unit(benchmark::kMillisecond)->UseRealTime();

// A 4000 x 4000 bitmap of the kind, written once for the run.
std::string bigBitmap(novu::bench::BitmapKind kind)
{
    static QTemporaryDir dir;
    const QString path = dir.filePath(QString::fromLatin1(novu::bench::kindName(kind)) + QStringLiteral(".bmp"));
    if (!QFile::exists(path) && !novu::bench::writeBigBitmap(path, kind, 4000))
        qFatal("cannot write the benchmark bitmap");
    return QFile::encodeName(path).toStdString();
}

void BM_BigBitmapProbeVsImageReader(benchmark::State &state, novu::bench::BitmapKind kind)
{
    const std::string path = bigBitmap(kind);
    startupAgainstFloor(state, {NOVU_SKIN_EXE, "probe", path}, {NOVU_IMAGEREADER_FLOOR_EXE, path});
}
BENCHMARK_CAPTURE(BM_BigBitmapProbeVsImageReader, rgb24, novu::bench::BitmapKind::Rgb24)
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_BigBitmapProbeVsImageReader, rle8, novu::bench::BitmapKind::Rle8)
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_MetafileProbeVsImageReader(benchmark::State &state)
{
    startupAgainstFloor(state, {NOVU_SKIN_EXE, "probe", NOVU_CORPUS_DIR "/wmf/g/libwmf-arrow01.wmf"},
                        {NOVU_IMAGEREADER_FLOOR_EXE, SmallBitmap});
}
BENCHMARK(BM_MetafileProbeVsImageReader)->Iterations(100)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
