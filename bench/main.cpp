// The bench executable: every registered benchmark, then the goals table.
#include <benchmark/benchmark.h>

#include "Goals.h"

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    sq::bench::PrintGoals();
    return 0;
}
