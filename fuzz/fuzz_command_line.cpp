// The runner's command line: words as a user, a script or a shell mistake
// might give them, with a file they may name.
#include <cstdio>
#include <cstdlib>

#include "FuzzChecks.h"

// --help and --version print to the standard output on every such input.
extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    if (!std::freopen("/dev/null", "w", stdout)) std::perror("fuzz_command_line: stdout");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string problem = sq::fuzz::CheckCommandLine(data, size);
    if (!problem.empty()) {
        std::fprintf(stderr, "fuzz_command_line: %s\n", problem.c_str());
        std::abort();
    }
    return 0;
}
