#pragma once
// Heap allocations made by this process so far (malloc and everything built
// on it, operator new included), so benchmarks can report allocations per frame.
#include <cstdint>

namespace sq::bench {

uint64_t Allocations();
// The share of them made through operator new: C++ code, ours and the
// standard library's, as against C libraries such as SDL.
uint64_t NewAllocations();

}  // namespace sq::bench
