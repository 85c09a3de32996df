// Counts global allocations for benchmarks that show a path allocates nothing once warm.
// Include from exactly one source file per benchmark program: it replaces the global new and delete.
#pragma once

#include <atomic>
#include <cstdlib>
#include <new>

namespace BenchSupport {
inline std::atomic<long> g_allocations{0};
inline long Allocations() { return g_allocations.load(std::memory_order_relaxed); }
}  // namespace BenchSupport

// Kept out of line so the compiler never pairs an inlined free with a new expression.
[[gnu::noinline]] void* operator new(std::size_t n) {
    BenchSupport::g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }
