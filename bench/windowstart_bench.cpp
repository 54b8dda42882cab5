// The window's start to its first paint against a bare Qt window with one Japanese label, the two
// programs run in turn; each says when its first paint is done, so tearing down counts for
// neither. The window starts as a user's does after a day's work: 19 pictures to restore from
// tavi.ini in its program folder. The real platform counts (run it under xvfb-run, or on a
// desktop); with neither a display nor QT_QPA_PLATFORM it uses the offscreen platform.
#include "processrun.h"

#include <cstdlib>
#include <fstream>
#include <string>

namespace {

using novu::bench::Command;

/// From the spawn to the first paint the program reports (in nanoseconds of the monotonic clock).
novu::bench::Sample firstPaint(const Command &command, benchmark::State &state)
{
    const double start = novu::bench::nowMs(CLOCK_MONOTONIC);
    const std::string out = novu::bench::runProcess(command, state);
    const double painted = static_cast<double>(std::atoll(out.c_str())) / 1e6;
    return {painted > start ? painted - start : 0, 0};
}

/// 19 bitmaps of the corpus, one per slot, in the settings file beside the window program.
void writeSettings()
{
    static const char *const pictures[] = {
        "pal8",     "pal1",     "pal4",     "pal8rle", "rgb16",  "rgb24",  "rgb32",  "pal4rle", "rgb16-565", "rgb32bf",
        "pal8w124", "pal8w125", "pal8w126", "pal8os2", "pal8v4", "pal8v5", "pal8gs", "pal4gs",  "pal1bg",
    };
    const std::string exe = NOVU_WINDOW_EXE;
    std::ofstream ini(exe.substr(0, exe.rfind('/') + 1) + "tavi.ini", std::ios::binary | std::ios::trunc);
    ini << "[tavi]\r\n";
    for (int n = 1; n <= 19; ++n)
        ini << "file" << n << "=" NOVU_CORPUS_DIR "/bmp/g/" << pictures[n - 1] << ".bmp\r\n";
    ini << "defdir=" NOVU_CORPUS_DIR "/bmp/g/\r\n";
}

void BM_WindowFirstPaintVsBareWindow(benchmark::State &state)
{
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") && !std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    writeSettings();
    novu::bench::interleavedMeasured(
        state, [&] { return firstPaint({NOVU_WINDOW_EXE}, state); },
        [&] { return firstPaint({NOVU_BARE_WINDOW_EXE}, state); }, false);
}
BENCHMARK(BM_WindowFirstPaintVsBareWindow)->Iterations(60)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
