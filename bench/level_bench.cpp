// Whole frames of every shipped level with the blob walking and dashing by a
// fixed script and under its solution replay; how the frame grows with the
// level (100 copies of Playground, 1000 far platforms); one broad-phase ray in
// the same level; heap allocations per steady-state frame; level load; cold
// start to the first frame.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "Goals.h"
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

using Clock = std::chrono::steady_clock;

// Frame times of one run, in microseconds.
class FrameTimes {
public:
    FrameTimes() { times_.reserve(1 << 16); }
    template <class Fn>
    auto Time(Fn&& fn) {
        const auto start = Clock::now();
        auto result = fn();
        times_.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
        return result;
    }
    double Mean() const {
        double sum = 0;
        for (double t : times_) sum += t;
        return times_.empty() ? 0 : sum / static_cast<double>(times_.size());
    }
    double Percentile(double p) {
        if (times_.empty()) return 0;
        std::vector<double> sorted = times_;
        const size_t at = std::min(sorted.size() - 1, static_cast<size_t>(p * static_cast<double>(sorted.size())));
        std::nth_element(sorted.begin(), sorted.begin() + static_cast<std::ptrdiff_t>(at), sorted.end());
        return sorted[at];
    }

private:
    std::vector<double> times_;
};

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
    FrameTimes times;
    for (auto _ : state) {
        if (!times.Time([&] { return run.Frame(); })) {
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
    if (draw) ReportGoal(level + ": whole frame with the 1280x720 headless draw", times.Mean() / 1000, 8, "ms");
}

// A level's solution replay, played again and again from a fresh load (one
// whole pass first as a warm-up): the mean and the 99th percentile of the
// frame times, and heap allocations per frame (malloc and operator new; load
// excluded), with or without drawing.
void BM_Replay(benchmark::State& state, const std::string& level, bool draw) {
    LevelRun run(level, draw, Script::Solution);
    if (!run.Ok()) {
        state.SkipWithError(("cannot load " + level + " or its replay").c_str());
        return;
    }
    // Drawn frames are slow: a couple of seconds warm the draw caches.
    if (draw) {
        for (int i = 0; i < kWarmUpFrames; ++i) run.Frame();
    } else {
        while (run.Frame()) {
        }
        run.Restart();
    }
    // The level's first frames build what its objects make on their first
    // frame (meshes, outlines): setting up, counted apart from play.
    constexpr uint64_t kSetUpFrames = 2;
    uint64_t allocations = 0, news = 0, setUp = 0, setUpRuns = 0;
    uint64_t allocations0 = Allocations(), news0 = NewAllocations();
    auto settle = [&](uint64_t* into) {
        const uint64_t a = Allocations(), n = NewAllocations();
        *into += a - allocations0;
        if (into == &allocations) news += n - news0;
        allocations0 = a;
        news0 = n;
    };
    FrameTimes times;
    for (auto _ : state) {
        const bool more = times.Time([&] { return run.Frame(); });
        if (run.FrameInRun() == kSetUpFrames) {
            settle(&setUp);
            ++setUpRuns;
        }
        if (!more) {
            state.PauseTiming();
            settle(&allocations);
            run.Restart();
            allocations0 = Allocations();
            news0 = NewAllocations();
            state.ResumeTiming();
        }
    }
    settle(&allocations);
    const double frames = static_cast<double>(state.iterations());
    const double mean = times.Mean(), p99 = times.Percentile(0.99);
    state.counters["mean_us"] = mean;
    state.counters["p99_us"] = p99;
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / frames;
    state.counters["new_per_frame"] = static_cast<double>(news) / frames;
    state.counters["setup_allocs_per_load"] = static_cast<double>(setUp) / static_cast<double>(std::max<uint64_t>(1, setUpRuns));
    const std::string what = level + " replay" + (draw ? " drawn" : "");
    if (!draw) {
        ReportGoal(what + ": mean logic and physics per frame", mean, 30, "us");
        ReportGoal(what + ": 99th percentile per frame", p99, 60, "us");
    }
    ReportGoal(what + ": heap allocations per frame (malloc)", static_cast<double>(allocations) / frames, 0, "");
}

// Playground and then a larger level in the same run (no draw), both played
// by Playground's solution replay: the large level holds Playground at its
// own place, so the blob does the same in both. (One after the other: frames
// taken in turn would share the caches and measure each other.) Reports the
// large level's frame as a multiple of Playground's, or the cost each of
// `extraObjects` far objects adds (microseconds per frame).
void BM_Scaling(benchmark::State& state, const std::string& big, int extraObjects, const std::string& goal,
                double limit) {
    constexpr int kBasePasses = 3;  // whole replays of Playground alone
    FrameTimes baseTimes, largeTimes;
    {
        LevelRun base("Playground", false, Script::Solution);
        if (!base.Ok()) {
            state.SkipWithError("cannot load Playground");
            return;
        }
        for (int pass = 0; pass <= kBasePasses; ++pass) {
            FrameTimes& times = pass == 0 ? largeTimes : baseTimes;  // the first pass warms up
            while (times.Time([&] { return base.Frame(); })) {
            }
            base.Restart();
        }
    }
    largeTimes = FrameTimes();
    LevelRun large(BigLevel(big), false, Script::Solution, "Playground");
    if (!large.Ok()) {
        state.SkipWithError(("cannot load " + big).c_str());
        return;
    }
    while (large.Frame()) {
    }
    large.Restart();
    for (auto _ : state) {
        if (!largeTimes.Time([&] { return large.Frame(); })) {
            state.PauseTiming();
            large.Restart();
            state.ResumeTiming();
        }
    }
    const double ratio = largeTimes.Mean() / baseTimes.Mean();
    const double perObject = (largeTimes.Mean() - baseTimes.Mean()) / std::max(1, extraObjects);
    state.counters["playground_us"] = baseTimes.Mean();
    state.counters["level_us"] = largeTimes.Mean();
    state.counters["ratio"] = ratio;
    if (extraObjects > 0) {
        state.counters["us_per_object"] = perObject;
        ReportGoal(goal, perObject, limit, "us");
    } else {
        ReportGoal(goal, ratio, limit, "x");
    }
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
void BM_LevelLoad(benchmark::State& state, const std::string& level, bool coldPrefabs, double goalMs) {
    Log::SetPrinting(false);
    Engine engine(HeadlessOptions());
    if (!engine.LoadSceneNow(level).ok()) {
        state.SkipWithError(("cannot load " + level).c_str());
        return;
    }
    const auto start = Clock::now();
    for (auto _ : state) {
        if (coldPrefabs) ClearPrefabCache();
        benchmark::DoNotOptimize(engine.LoadSceneNow(level).ok());
    }
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count() /
                      static_cast<double>(state.iterations());
    state.counters["objects"] = static_cast<double>(engine.GetScene().Objects().size());
    if (goalMs > 0)
        ReportGoal("level load, " + std::filesystem::path(level).stem().string() + " (prefabs read)", ms, goalMs, "ms");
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
    const auto start = Clock::now();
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
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count() /
                      static_cast<double>(state.iterations());
    ReportGoal("cold start to the first frame, the whole executable", ms, 100, "ms");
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
        benchmark::RegisterBenchmark(("BM_LevelLoad/" + level).c_str(), BM_LevelLoad, level, false, 0.0)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("BM_LevelLoad/" + level + "/fresh_prefabs").c_str(), BM_LevelLoad, level, true,
                                     0.0)
            ->Unit(benchmark::kMicrosecond);
        if (SolutionReplayPath(level).empty()) continue;
        benchmark::RegisterBenchmark(("BM_Replay/" + level).c_str(), BM_Replay, level, false)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("BM_Replay/" + level + "/draw").c_str(), BM_Replay, level, true)
            ->Unit(benchmark::kMicrosecond);
    }
    benchmark::RegisterBenchmark("BM_Scaling/Playground-x10", BM_Scaling, "Playground-x10", 0,
                                 "Playground x10 frame / Playground frame", 2.0)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BM_Scaling/Playground-x100", BM_Scaling, "Playground-x100", 0,
                                 "Playground x100 frame / Playground frame", 2.0)
        ->Unit(benchmark::kMicrosecond);
    // Nothing measurable: a thousand of them together add under a microsecond.
    benchmark::RegisterBenchmark("BM_Scaling/far_hard", BM_Scaling, "Playground-far-hard", 1000,
                                 "one off-screen hard platform, per frame", 0.001)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BM_Scaling/far_deformable", BM_Scaling, "Playground-far-deformable", 1000,
                                 "one untouched settled deformable platform, per frame", 0.2)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BM_LevelLoad/Playground-x100", BM_LevelLoad, BigLevel("Playground-x100"), false, 30.0)
        ->Unit(benchmark::kMillisecond);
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
