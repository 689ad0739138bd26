// Counts every allocation an executable makes through operator new, for checks that a frame
// allocates nothing. Every file that reads the count includes this header; exactly one source
// file of the executable defines KALVYN_DEFINE_ALLOCATION_COUNTER before including it, which
// replaces the global operator new and delete there.
#pragma once

#include <atomic>
#include <cstdlib>
#include <new>

// Allocations made so far through operator new and new[]; atomic because driver threads allocate too.
inline std::atomic<long> gAllocations{0};

#ifdef KALVYN_DEFINE_ALLOCATION_COUNTER
// The replacements pair malloc with free, which optimised builds warn about wrongly.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
void* operator new(std::size_t size) {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
#endif
