// The C library's allocator with a count around it: every allocation and release, Qt's included,
// adds or takes its usable size, and the highest total since the last reset is kept.
#include "allocationcount.h"

#include <atomic>
#include <cerrno>
#include <cstddef>

#include <malloc.h>

extern "C" {
// glibc's own entry points; calling plain malloc or free from the wrappers below would lead back
// into them without end.
void *__libc_malloc(std::size_t size);
void *__libc_calloc(std::size_t count, std::size_t size);
void *__libc_realloc(void *pointer, std::size_t size);
void *__libc_memalign(std::size_t alignment, std::size_t size);
void __libc_free(void *pointer);
}

namespace {

// Constant-initialised, so allocations made before main, during static initialisation, are counted
// too.
std::atomic<std::size_t> gHeld{0};
std::atomic<std::size_t> gPeak{0};

// Adds the usable size, not the requested one, because free gets only a pointer and must take off
// the same amount. If 100 requested bytes yield 104 usable, both sides move by 104. Null adds
// nothing.
void *counted(void *pointer)
{
    if (pointer) {
        const std::size_t now =
            gHeld.fetch_add(malloc_usable_size(pointer), std::memory_order_relaxed) + malloc_usable_size(pointer);
        std::size_t peak = gPeak.load(std::memory_order_relaxed);
        // A failed exchange reloads peak, so the loop ends once this total is stored or another
        // thread has stored one at least as high.
        while (now > peak && !gPeak.compare_exchange_weak(peak, now, std::memory_order_relaxed)) { }
    }
    return pointer;
}

void uncount(void *pointer)
{
    if (pointer)
        gHeld.fetch_sub(malloc_usable_size(pointer), std::memory_order_relaxed);
}

} // namespace

extern "C" {

void *malloc(std::size_t size)
{
    return counted(__libc_malloc(size));
}
void *calloc(std::size_t count, std::size_t size)
{
    return counted(__libc_calloc(count, size));
}

void *realloc(void *pointer, std::size_t size)
{
    // The old size must be read first: after a successful realloc the old pointer is no longer
    // valid.
    uncount(pointer);
    void *moved = __libc_realloc(pointer, size);
    if (!moved && size != 0) {
        counted(pointer); // the old block is still held
        return nullptr;
    }
    return counted(moved);
}

void free(void *pointer)
{
    uncount(pointer);
    __libc_free(pointer);
}

void *memalign(std::size_t alignment, std::size_t size)
{
    return counted(__libc_memalign(alignment, size));
}
void *aligned_alloc(std::size_t alignment, std::size_t size)
{
    return counted(__libc_memalign(alignment, size));
}
void *valloc(std::size_t size)
{
    return counted(__libc_memalign(4096, size));
}

// Failure is told by the return value, and *out is then left untouched.
int posix_memalign(void **out, std::size_t alignment, std::size_t size)
{
    void *pointer = counted(__libc_memalign(alignment, size));
    if (!pointer)
        return ENOMEM;
    *out = pointer;
    return 0;
}

} // extern "C"

namespace novu::bench {

std::size_t heapBytes()
{
    return gHeld.load(std::memory_order_relaxed);
}
std::size_t heapPeak()
{
    return gPeak.load(std::memory_order_relaxed);
}
void resetHeapPeak()
{
    // Starts from the held total, not zero: with 50 bytes held, a passing 30-byte allocation gives
    // a peak of 80.
    gPeak.store(gHeld.load(std::memory_order_relaxed), std::memory_order_relaxed);
}

} // namespace novu::bench
