// Prefab files: checked, built under a running scene, run for a frame.
#include <cstdio>
#include <cstdlib>

#include "FuzzChecks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string problem = sq::fuzz::CheckPrefab(data, size);
    if (!problem.empty()) {
        std::fprintf(stderr, "fuzz_prefab: %s\n", problem.c_str());
        std::abort();
    }
    return 0;
}
