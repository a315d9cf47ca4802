#pragma once
// Replaces the global operator new of the test executable that includes it
// (include it in exactly one file of a test binary) and counts heap
// allocations while counting is switched on, so tests can hold code to
// "allocates nothing in steady state".
#include <atomic>
#include <cstdlib>
#include <new>

namespace sq::test {

inline std::atomic<bool> g_countAllocations{false};
inline std::atomic<int> g_allocations{0};

// Counts the allocations made while it lives.
class CountAllocations {
public:
    CountAllocations() {
        g_allocations = 0;
        g_countAllocations = true;
    }
    ~CountAllocations() { g_countAllocations = false; }
    CountAllocations(const CountAllocations&) = delete;
    CountAllocations& operator=(const CountAllocations&) = delete;
    int Count() const { return g_allocations.load(); }
};

}  // namespace sq::test

// Replacing the global pair is legal; GCC cannot see that it pairs malloc with free.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    if (sq::test::g_countAllocations) ++sq::test::g_allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop
