// The preferences file: loads whatever is on the disk and round-trips what it kept.
#include <cstdio>
#include <cstdlib>

#include "FuzzChecks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string problem = sq::fuzz::CheckPrefs(data, size);
    if (!problem.empty()) {
        std::fprintf(stderr, "fuzz_prefs: %s\n", problem.c_str());
        std::abort();
    }
    return 0;
}
