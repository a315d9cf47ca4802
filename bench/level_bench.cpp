// Whole frames of every shipped level with the blob walking and dashing by a
// fixed script; one broad-phase ray in the same level; heap allocations per
// steady-state frame; level load; cold start to the first frame.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "LevelRun.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Object.h"
#include "platform/Physics.h"
#include "platform/Prefabs.h"
#include "platform/Scene.h"

extern char** environ;

namespace sq::bench {
namespace {

// Two seconds of play before measuring: the blob has landed, caches and
// buffers have reached their sizes.
constexpr int kWarmUpFrames = 120;

void BM_Frame(benchmark::State& state, const std::string& level, bool draw) {
    LevelRun run(level, draw);
    if (!run.Ok()) {
        state.SkipWithError(("cannot load " + level).c_str());
        return;
    }
    for (int i = 0; i < kWarmUpFrames; ++i) run.Frame();
    Physics& physics = run.GetEngine().GetPhysics();
    const uint64_t rays0 = physics.RaysCast();
    uint64_t allocations = 0, restartRays = 0;
    uint64_t allocations0 = Allocations();
    for (auto _ : state) {
        if (!run.Frame()) {
            state.PauseTiming();
            allocations += Allocations() - allocations0;
            const uint64_t before = physics.RaysCast();
            run.Restart();
            for (int i = 0; i < kWarmUpFrames; ++i) run.Frame();
            restartRays += physics.RaysCast() - before;
            allocations0 = Allocations();
            state.ResumeTiming();
        }
    }
    allocations += Allocations() - allocations0;
    const double frames = static_cast<double>(state.iterations());
    state.counters["rays_per_frame"] = static_cast<double>(physics.RaysCast() - rays0 - restartRays) / frames;
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / frames;
    state.counters["objects"] = static_cast<double>(run.GetEngine().GetScene().Objects().size());
}

// One ray of the kind the blob casts (from its centre, on the Platform
// layer), in 64 directions taken in turn.
void BM_RayQuery(benchmark::State& state, const std::string& level) {
    LevelRun run(level, false);
    if (!run.Ok()) {
        state.SkipWithError(("cannot load " + level).c_str());
        return;
    }
    for (int i = 0; i < kWarmUpFrames; ++i) run.Frame();
    const Vec2 origin = run.Focus() + Vec2{0, 24};
    std::vector<Vec2> directions;
    for (int i = 0; i < 64; ++i) {
        const float a = static_cast<float>(i) * 2 * 3.14159265f / 64;
        directions.push_back({std::cos(a), std::sin(a)});
    }
    QueryFilter filter;
    filter.layerMask = Layers::Mask({"Platform"});
    Physics& physics = run.GetEngine().GetPhysics();
    size_t i = 0;
    int hits = 0;
    for (auto _ : state) {
        RayHit hit = physics.Raycast(origin, directions[i++ & 63], 400, filter);
        hits += hit ? 1 : 0;
        benchmark::DoNotOptimize(hit);
    }
    state.counters["hit_fraction"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}

// With the prefabs already read (a level change in a running game), and
// with every prefab read afresh (the first level of a run).
void BM_LevelLoad(benchmark::State& state, const std::string& level, bool coldPrefabs) {
    Log::SetPrinting(false);
    Engine engine(HeadlessOptions());
    if (!engine.LoadSceneNow(level).ok()) {
        state.SkipWithError(("cannot load " + level).c_str());
        return;
    }
    for (auto _ : state) {
        if (coldPrefabs) ClearPrefabCache();
        benchmark::DoNotOptimize(engine.LoadSceneNow(level).ok());
    }
    state.counters["objects"] = static_cast<double>(engine.GetScene().Objects().size());
}

// Engine up (video, renderer, services, scene list), the first level
// loaded, one frame run and drawn, all torn down again.
void BM_ColdStartInProcess(benchmark::State& state, const std::string& level) {
    Log::SetPrinting(false);
    for (auto _ : state) {
        ClearPrefabCache();
        Engine engine(HeadlessOptions());
        if (!engine.LoadSceneNow(level).ok()) {
            state.SkipWithError(("cannot load " + level).c_str());
            return;
        }
        engine.Step(1.0f / 60);
        engine.Render();
    }
}

// The game's own executable from exec to exit, headless for one frame: what
// a player waits for minus the window opening.
void BM_ColdStartProcess(benchmark::State& state, const std::string& level) {
    const std::string dataDir = HeadlessOptions().dataDir;
    std::vector<std::string> args = {SQUIDGE_BINARY, "--headless", "--frames", "1", "--level", level, "--data-dir",
                                     dataDir};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    for (auto _ : state) {
        pid_t pid = 0;
        if (posix_spawn(&pid, SQUIDGE_BINARY, nullptr, nullptr, argv.data(), environ) != 0) {
            state.SkipWithError("cannot start the game");
            return;
        }
        int status = 0;
        waitpid(pid, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("the game did not exit cleanly");
            return;
        }
    }
}

const bool kRegistered = [] {
    const std::vector<std::string> levels = ShippedLevels();
    for (const std::string& level : levels) {
        benchmark::RegisterBenchmark(("BM_Frame/" + level).c_str(), BM_Frame, level, true)
            ->Unit(benchmark::kMicrosecond);
        // The same frames without the draw: the game's own share of a frame.
        benchmark::RegisterBenchmark(("BM_Frame/" + level + "/no_draw").c_str(), BM_Frame, level, false)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("BM_RayQuery/" + level).c_str(), BM_RayQuery, level);
        benchmark::RegisterBenchmark(("BM_LevelLoad/" + level).c_str(), BM_LevelLoad, level, false)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("BM_LevelLoad/" + level + "/fresh_prefabs").c_str(), BM_LevelLoad, level, true)
            ->Unit(benchmark::kMicrosecond);
    }
    if (!levels.empty()) {
        benchmark::RegisterBenchmark("BM_ColdStart/in_process", BM_ColdStartInProcess, levels.front())
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        benchmark::RegisterBenchmark("BM_ColdStart/process", BM_ColdStartProcess, levels.front())
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    }
    return true;
}();

}  // namespace
}  // namespace sq::bench
