#pragma once
// Heap allocations made by this process so far (every operator new of the
// bench binary is counted), so benchmarks can report allocations per frame.
#include <cstdint>

namespace sq::bench {

uint64_t Allocations();

}  // namespace sq::bench
