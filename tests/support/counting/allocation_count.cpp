// Counts the program's C++ heap allocations, so a test can see that a steady
// frame makes none. Sanitizer builds keep their own allocator.
#include "support/allocation_count.h"

#include <atomic>
#include <cstdlib>
#include <new>

#if defined(__SANITIZE_ADDRESS__)

long long render_test::Allocations() { return -1; }

#else

namespace {
std::atomic<long long> g_allocations{0};
}

long long render_test::Allocations() { return g_allocations.load(std::memory_order_relaxed); }

// GCC cannot see that the pair matches once they are inlined.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t n) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

#endif
