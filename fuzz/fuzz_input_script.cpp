// Input scripts: parsed, written back and read again unchanged.
#include <cstdio>
#include <cstdlib>

#include "FuzzChecks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string problem = sq::fuzz::CheckInputScript(data, size);
    if (!problem.empty()) {
        std::fprintf(stderr, "fuzz_input_script: %s\n", problem.c_str());
        std::abort();
    }
    return 0;
}
