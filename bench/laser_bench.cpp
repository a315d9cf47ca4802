// What a laser costs a frame: a scene of many lasers, each shooting at a
// block on its own stretch of floor, against the same scene without the
// lasers; once with every laser on screen (no camera: nothing is culled)
// and once with a camera far away, where the culler switches them off.
#include <benchmark/benchmark.h>

#include <string>

#include "Goals.h"
#include "LevelRun.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Object.h"
#include "platform/Render.h"
#include "platform/Scene.h"

namespace sq::bench {
namespace {

constexpr int kLasers = 200;
constexpr int kWarmUpFrames = 120;
constexpr float kSpacing = 600;  // units between lasers

// A frame of the scene, in microseconds; `lasers` false: the floors and blocks alone.
double MeanFrame(bool lasers, bool offScreen, benchmark::State* state, uint64_t* allocations) {
    Engine engine(HeadlessOptions(false));
    Scene& scene = engine.GetScene();
    scene.BeginBatch();
    for (int i = 0; i < kLasers; ++i) {
        const float x = static_cast<float>(i) * kSpacing;
        engine.Instantiate("HardPlatform", {x, 0, 0})->GetTransform().SetLocalScale({kSpacing - 40, 100, 1});
        engine.Instantiate("HardPlatform", {x + 400, 100, 0})->GetTransform().SetLocalScale({60, 300, 1});
        if (!lasers) continue;
        Object* laser = engine.Instantiate("Laser", {x + 50, 200, 0});
        laser->GetTransform().SetLocalRotation(-90);  // shooting right at the block
    }
    if (offScreen) {
        Object* camera = scene.CreateObject("Main Camera");
        camera->SetTag("MainCamera");
        camera->AddComponent<Camera>()->orthographicSize = 300;
        camera->GetTransform().SetPosition({-1e6f, 0, 0});
    }
    scene.EndBatch();
    return MeanTimedFrame(engine, kWarmUpFrames, state, allocations);
}

void BM_Laser(benchmark::State& state, bool offScreen) {
    Log::SetPrinting(false);
    const double without = MeanFrame(false, offScreen, nullptr, nullptr);
    uint64_t allocations = 0;
    const double with = MeanFrame(true, offScreen, &state, &allocations);
    const double perLaser = (with - without) / kLasers;
    const double frames = static_cast<double>(std::max<int64_t>(1, state.iterations()));
    state.counters["us_per_laser"] = perLaser;
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / frames;
    if (offScreen) {
        // Nothing but the culler's one look at the view.
        ReportGoal("a laser off screen, per laser per frame", perLaser, 0.1, "us");
    } else {
        ReportGoal("a laser on screen, per laser per frame", perLaser, 1, "us");
    }
    ReportGoal(
        std::string(offScreen ? "lasers off screen" : "lasers on screen") + ": heap allocations per frame (malloc)",
        static_cast<double>(allocations) / frames, 0, "");
}

const bool kRegistered = [] {
    benchmark::RegisterBenchmark("BM_Laser/OnScreen", BM_Laser, false)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BM_Laser/OffScreen", BM_Laser, true)->Unit(benchmark::kMicrosecond);
    return true;
}();

}  // namespace
}  // namespace sq::bench
