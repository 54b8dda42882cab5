#pragma once

// Cases of what only POSIX systems have (named pipes, sockets, device files, permission bits,
// symbolic links, fork, mount, a terminal, root) are skipped on Windows, and cases of what only
// Windows has on POSIX, each by its own name and with the reason, so that a run lists every case
// it did not try.

#include <gtest/gtest.h>

#ifdef _WIN32
#define NOVU_POSIX_ONLY(reason) GTEST_SKIP() << "POSIX only: " << reason
#define NOVU_WINDOWS_ONLY(reason) static_cast<void>(0)
#else
#define NOVU_POSIX_ONLY(reason) static_cast<void>(0)
#define NOVU_WINDOWS_ONLY(reason) GTEST_SKIP() << "Windows only: " << reason
#endif
