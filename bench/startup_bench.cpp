// novu-skin's start-up against a bare Qt core application, the two processes run in turn in the
// same loop so that the machine's noise falls on both; the ratio of the medians is what counts.
// A probe loads the picture module and Qt Gui: its floor is a core application that reads the
// same bitmap with Qt's reader. A metafile probe needs the Gui application, and shows its cost.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace {

using Command = std::vector<std::string>;

// Wall time of one run, in milliseconds; the output goes nowhere.
double runOnce(const Command &command, benchmark::State &state)
{
    std::vector<char *> argv;
    for (const std::string &arg : command)
        argv.push_back(const_cast<char *>(arg.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    int status = 0;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0 || waitpid(pid, &status, 0) != pid
        || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        state.SkipWithError(("failed: " + command.front()).c_str());
    }
    const auto end = std::chrono::steady_clock::now();
    posix_spawn_file_actions_destroy(&actions);
    return std::chrono::duration<double, std::milli>(end - start).count();
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

void startupAgainstFloor(benchmark::State &state, const Command &tool, const Command &floor)
{
    std::vector<double> floorTimes, toolTimes;
    bool floorFirst = true;
    for (auto _ : state) {
        // Turn about, so that neither always runs on a cache the other warmed.
        if (floorFirst)
            floorTimes.push_back(runOnce(floor, state));
        toolTimes.push_back(runOnce(tool, state));
        if (!floorFirst)
            floorTimes.push_back(runOnce(floor, state));
        floorFirst = !floorFirst;
    }
    state.counters["floor_ms"] = median(floorTimes);
    state.counters["tool_ms"] = median(toolTimes);
    state.counters["ratio"] = median(toolTimes) / median(floorTimes);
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
