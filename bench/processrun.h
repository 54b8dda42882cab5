#pragma once

// Whole processes timed against a floor process, for the start-up benchmarks: the two run in turn
// in one loop, so that the machine's noise falls on both, and the ratio of the medians is what
// counts.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <functional>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace novu::bench {

using Command = std::vector<std::string>;

inline long long monotonicNanoseconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

/// Runs a command to its end with its error output thrown away; its standard output is returned.
/// A failure to start it or a non-zero exit marks the benchmark as failed.
inline std::string runProcess(const Command &command, benchmark::State &state)
{
    std::vector<char *> argv;
    for (const std::string &arg : command)
        argv.push_back(const_cast<char *>(arg.c_str()));
    argv.push_back(nullptr);
    int out[2];
    if (pipe(out) != 0) {
        state.SkipWithError("pipe failed");
        return {};
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const bool started = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    std::string output;
    char buffer[4096];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;)
        output.append(buffer, static_cast<std::size_t>(n));
    close(out[0]);
    int status = 0;
    if (!started || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        state.SkipWithError(("failed: " + command.front()).c_str());
    return output;
}

/// Wall time of one whole run, in milliseconds.
inline double wholeRunMilliseconds(const Command &command, benchmark::State &state)
{
    const auto start = std::chrono::steady_clock::now();
    runProcess(command, state);
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

inline double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

/// Times the tool and the floor in turn, each run by `measure`; reports both medians and their
/// ratio as the benchmark's counters.
inline void againstFloor(benchmark::State &state, const Command &tool, const Command &floor,
                         const std::function<double(const Command &, benchmark::State &)> &measure)
{
    std::vector<double> floorTimes, toolTimes;
    bool floorFirst = true;
    for (auto _ : state) {
        // Turn about, so that neither always runs on a cache the other warmed.
        if (floorFirst)
            floorTimes.push_back(measure(floor, state));
        toolTimes.push_back(measure(tool, state));
        if (!floorFirst)
            floorTimes.push_back(measure(floor, state));
        floorFirst = !floorFirst;
    }
    state.counters["floor_ms"] = median(floorTimes);
    state.counters["tool_ms"] = median(toolTimes);
    state.counters["ratio"] = median(toolTimes) / median(floorTimes);
}

} // namespace novu::bench
