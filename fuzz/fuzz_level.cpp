// Levels as an editor or a broken download might hand them over.
#include <cstdio>
#include <cstdlib>

#include "FuzzChecks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string problem = sq::fuzz::CheckLevel(data, size);
    if (!problem.empty()) {
        std::fprintf(stderr, "fuzz_level: %s\n", problem.c_str());
        std::abort();
    }
    return 0;
}
