#pragma once

// Bytes the process holds on the heap, counted by this program's own malloc and free (linked
// into a benchmark, allocationcount.cpp replaces the C library's for every library in it).
#include <cstddef>

namespace novu::bench {

/// Bytes allocated and not yet freed.
std::size_t heapBytes();

/// The most heapBytes() has been since the last resetHeapPeak().
std::size_t heapPeak();

/// Starts a new peak from what is held now.
void resetHeapPeak();

} // namespace novu::bench
