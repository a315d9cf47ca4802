// Scene lists (assets/scenes.json) as a designer or a broken checkout might leave them.
#include <cstdio>
#include <cstdlib>

#include "FuzzChecks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string problem = sq::fuzz::CheckSceneList(data, size);
    if (!problem.empty()) {
        std::fprintf(stderr, "fuzz_scene_list: %s\n", problem.c_str());
        std::abort();
    }
    return 0;
}
