/*
 * Replaces the global new and delete with malloc and free that keep two atomic totals, the live
 * bytes and their peak. Both directions measure a block with malloc_usable_size, so the totals
 * balance. Call ResetPeak before a step to read that step's own peak afterwards.
 */
#include "AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <malloc.h>
#include <new>

namespace {
std::atomic<std::size_t> g_live{0};
std::atomic<std::size_t> g_peak{0};

void* Allocate(std::size_t size)
{
    // malloc(0) may return null, which the next check would take for failure.
    void* p = std::malloc(size ? size : 1);
    if (!p)
        throw std::bad_alloc();
    // Count what the allocator really hands out, its rounding included.
    const std::size_t live = g_live.fetch_add(malloc_usable_size(p)) + malloc_usable_size(p);
    std::size_t peak = g_peak.load();
    // A failed exchange reloads `peak`, so the loop also ends when another thread has stored a
    // higher one.
    while (live > peak && !g_peak.compare_exchange_weak(peak, live)) {
    }
    return p;
}

void Release(void* p) noexcept
{
    if (!p)
        return;
    g_live.fetch_sub(malloc_usable_size(p));
    std::free(p);
}
} // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void operator delete(void* p) noexcept { Release(p); }
void operator delete[](void* p) noexcept { Release(p); }
void operator delete(void* p, std::size_t) noexcept { Release(p); }
void operator delete[](void* p, std::size_t) noexcept { Release(p); }

namespace AllocationCounter {
std::size_t LiveBytes() { return g_live.load(); }
std::size_t PeakBytes() { return g_peak.load(); }
void ResetPeak() { g_peak.store(g_live.load()); }
} // namespace AllocationCounter
