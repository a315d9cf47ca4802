// The binary whole-game record: refused cleanly or read, and read the same when written again.
#include <cstdio>
#include <cstdlib>

#include "SaveChecks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string problem = sq::fuzz::CheckGameRecord(data, size);
    if (!problem.empty()) {
        std::fprintf(stderr, "fuzz_game_record: %s\n", problem.c_str());
        std::abort();
    }
    return 0;
}
