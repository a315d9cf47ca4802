// The level file: the reader, the writer and a level start on whatever is on the disk.
#include <cstdio>
#include <cstdlib>

#include "SaveChecks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string problem = sq::fuzz::CheckLevelRecords(data, size);
    if (!problem.empty()) {
        std::fprintf(stderr, "fuzz_level_records: %s\n", problem.c_str());
        std::abort();
    }
    return 0;
}
