/*
 * Replaces the program's global operator new and delete with versions over malloc and free, and
 * tallies allocations while a shared flag is up. The counter object holds no data of its own:
 * constructing it zeroes the tally and raises the flag, destroying it lowers the flag. Flag and
 * tally are atomics because several threads may allocate at once, so the count covers every
 * thread, not just the one that made the counter.
 */
#include "common/AllocationCounter.h"

#include <atomic>
#include <cassert>
#include <cstdlib>
#include <new>

namespace {
std::atomic<bool> gCounting{false};
std::atomic<long> gAllocations{0};

void* Allocate(std::size_t size)
{
    if (gCounting.load(std::memory_order_relaxed)) gAllocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which would look like exhausted memory here, so a request for 0
    // bytes asks for 1.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
} // namespace

AllocationCounter::AllocationCounter()
{
    assert(!gCounting && "AllocationCounter: one counter at a time");
    gAllocations = 0;
    gCounting = true;
}

AllocationCounter::~AllocationCounter() { gCounting = false; }

long AllocationCounter::Count() const { return gAllocations.load(); }

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
// The nothrow forms too (std::stable_sort's buffer uses them): every new of the program must pair with our delete.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    // Allocate reports failure by throwing, and an exception leaving a noexcept function would end
    // the program.
    try {
        return Allocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
