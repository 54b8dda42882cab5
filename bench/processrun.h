#pragma once

// Whole processes for the start-up benchmarks, which run them against a floor process by turns
// (interleaved.h).

#include "interleaved.h"

#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace novu::bench {

using Command = std::vector<std::string>;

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

/// One whole run, timed from its start to its end: the wall time, and the child's CPU time.
inline Sample wholeRun(const Command &command, benchmark::State &state)
{
    const double children = nowMs(CLOCK_MONOTONIC);
    rusage before{}, after{};
    getrusage(RUSAGE_CHILDREN, &before);
    runProcess(command, state);
    getrusage(RUSAGE_CHILDREN, &after);
    auto ms = [](const timeval &t) { return double(t.tv_sec) * 1e3 + double(t.tv_usec) / 1e3; };
    return {nowMs(CLOCK_MONOTONIC) - children,
            ms(after.ru_utime) + ms(after.ru_stime) - ms(before.ru_utime) - ms(before.ru_stime)};
}

} // namespace novu::bench
