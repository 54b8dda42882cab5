// novu-skin's start-up against a bare Qt core application, the two processes run in turn in the
// same loop so that the machine's noise falls on both; the ratio of the medians is what counts.
// A probe loads the picture module and Qt Gui: its floor is a core application that reads the
// same bitmap with Qt's reader. A metafile probe needs the Gui application, and shows its cost.
#include "processrun.h"

namespace {

using novu::bench::Command;

void startupAgainstFloor(benchmark::State &state, const Command &tool, const Command &floor)
{
    novu::bench::interleavedMeasured(
        state, [&] { return novu::bench::wholeRun(tool, state); },
        [&] { return novu::bench::wholeRun(floor, state); });
}

void BM_VersionVsCoreApplication(benchmark::State &state)
{
    startupAgainstFloor(state, {NOVU_SKIN_EXE, "--version"}, {NOVU_CORE_FLOOR_EXE});
}
BENCHMARK(BM_VersionVsCoreApplication)->Iterations(200)->Unit(benchmark::kMillisecond)->UseRealTime();

constexpr const char *kBitmap = NOVU_CORPUS_DIR "/bmp/g/pal8.bmp";

void BM_BitmapProbeVsImageReader(benchmark::State &state)
{
    startupAgainstFloor(state, {NOVU_SKIN_EXE, "probe", kBitmap}, {NOVU_IMAGEREADER_FLOOR_EXE, kBitmap});
}
BENCHMARK(BM_BitmapProbeVsImageReader)->Iterations(200)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_MetafileProbeVsImageReader(benchmark::State &state)
{
    startupAgainstFloor(state, {NOVU_SKIN_EXE, "probe", NOVU_CORPUS_DIR "/wmf/g/libwmf-arrow01.wmf"},
                        {NOVU_IMAGEREADER_FLOOR_EXE, kBitmap});
}
BENCHMARK(BM_MetafileProbeVsImageReader)->Iterations(100)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
