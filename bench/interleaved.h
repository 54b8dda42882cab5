#pragma once

// A program's operation and its floor, run by turns within one benchmark so that both meet the
// same machine at the same moment; the medians of each and their ratios are what to read (the
// machine is shared and noisy, so only ratios count).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

namespace novu::bench {

struct Sample
{
    double wallMs = 0;
    double cpuMs = 0;
};

inline double nowMs(clockid_t clock)
{
    timespec t{};
    clock_gettime(clock, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

inline Sample measure(const std::function<void()> &run)
{
    const double wall = nowMs(CLOCK_MONOTONIC), cpu = nowMs(CLOCK_PROCESS_CPUTIME_ID);
    run();
    return {nowMs(CLOCK_MONOTONIC) - wall, nowMs(CLOCK_PROCESS_CPUTIME_ID) - cpu};
}

inline double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t mid = values.size() / 2;
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

/// Each iteration runs the program and the floor once, in turns that swap which goes first; each
/// run says what it took. Counters: the medians (ms) and program / floor for wall and CPU time.
/// cpu: false for a floor whose work is done by another process, where only wall time compares.
inline void interleavedMeasured(benchmark::State &state, const std::function<Sample()> &program,
                                const std::function<Sample()> &floor, bool cpu = true)
{
    std::vector<double> programWall, programCpu, floorWall, floorCpu;
    bool programFirst = true;
    for (auto _ : state) {
        for (int turn = 0; turn < 2; ++turn) {
            const bool runProgram = (turn == 0) == programFirst;
            const Sample s = runProgram ? program() : floor();
            (runProgram ? programWall : floorWall).push_back(s.wallMs);
            (runProgram ? programCpu : floorCpu).push_back(s.cpuMs);
        }
        programFirst = !programFirst;
    }
    state.counters["program_ms"] = median(programWall);
    state.counters["floor_ms"] = median(floorWall);
    state.counters["wall_ratio"] = median(programWall) / median(floorWall);
    if (cpu) {
        state.counters["program_cpu_ms"] = median(programCpu);
        state.counters["floor_cpu_ms"] = median(floorCpu);
        state.counters["cpu_ratio"] = median(programCpu) / median(floorCpu);
    }
}

/// The same, each run timed as a whole in this process.
inline void interleaved(benchmark::State &state, const std::function<void()> &program,
                        const std::function<void()> &floor, bool cpu = true)
{
    interleavedMeasured(
        state, [&] { return measure(program); }, [&] { return measure(floor); }, cpu);
}

} // namespace novu::bench
