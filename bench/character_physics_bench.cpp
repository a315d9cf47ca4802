// One frame of the blob's physics (gravity, contour rays, ground drape,
// collider and mesh rewrite) in the Sandbox level, resting on the floor and
// falling through the air. Reports rays cast and heap allocations per frame;
// the steady state must allocate nothing.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "Goals.h"
#include "character/Character2DPhysics.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Physics.h"
#include "platform/Scene.h"

namespace sq {
namespace {

constexpr float kDt = 1.0f / 60;

struct Sandbox {
    std::unique_ptr<Engine> engine;
    Character2DPhysics* physics = nullptr;

    Sandbox() {
        EngineOptions options;
        options.render = false;
        options.assetsDir = SQUIDGE_SOURCE_DIR "/assets";
        engine = std::make_unique<Engine>(options);
        if (!engine->LoadSceneNow("Sandbox").ok()) return;
        physics = engine->GetScene().FindFirst<Character2DPhysics>();
        // Two seconds: the blob lands and settles, every buffer reaches its size.
        for (int i = 0; i < 120; ++i) engine->Step(kDt);
    }
};

using Clock = std::chrono::steady_clock;

// The mean time of one of `rays`, cast again and again (microseconds).
double RayCost(Physics& world, const std::vector<RayQuery>& rays) {
    std::vector<RayHit> all;
    RayHit one[8];
    auto castAll = [&] {
        for (const RayQuery& r : rays) {
            if (r.maxHits == 0)
                world.RaycastAll(r.origin, r.direction, r.distance, all, r.filter);
            else
                benchmark::DoNotOptimize(world.Raycast(r.origin, r.direction, r.distance,
                                                       std::span<RayHit>(one, std::min<size_t>(8, r.maxHits)), r.filter));
        }
    };
    constexpr int kRounds = 2000;
    castAll();
    const auto start = Clock::now();
    for (int i = 0; i < kRounds; ++i) castAll();
    const double us = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
    return us / (kRounds * static_cast<double>(rays.size()));
}

// Ten warm-up calls of `frame`, then `frame` as the measured loop; reports
// rays cast and heap allocations per frame, and the frame's cost against
// that of the rays it casts (the same rays cast again in this run).
template <class Frame>
void MeasureFrames(benchmark::State& state, Physics& world, const std::string& what, Frame frame) {
    for (int i = 0; i < 10; ++i) frame();
    const uint64_t rays0 = world.RaysCast(), allocations0 = bench::Allocations();
    const auto start = Clock::now();
    for (auto _ : state) frame();
    const double frameUs = std::chrono::duration<double, std::micro>(Clock::now() - start).count() /
                           static_cast<double>(state.iterations());
    const double frames = static_cast<double>(state.iterations());
    const double rays = static_cast<double>(world.RaysCast() - rays0) / frames;
    state.counters["rays_per_frame"] = rays;
    state.counters["allocs_per_frame"] = static_cast<double>(bench::Allocations() - allocations0) / frames;
    std::vector<RayQuery> log;
    log.reserve(256);
    world.LogRays(&log);
    frame();
    world.LogRays(nullptr);
    if (log.empty()) return;
    const double rayUs = RayCost(world, log);
    state.counters["ray_us"] = rayUs;
    bench::ReportGoal("blob physics frame, " + what + " / (its rays x one of its rays)", frameUs / (rays * rayUs), 1.5,
                      "x");
}

void BM_PhysicsFrameResting(benchmark::State& state) {
    Log::SetPrinting(false);
    Sandbox sandbox;
    if (!sandbox.physics) {
        state.SkipWithError("Sandbox has no blob");
        return;
    }
    Character2DPhysics& physics = *sandbox.physics;
    MeasureFrames(state, sandbox.engine->GetPhysics(), "resting", [&] { physics.OnAfterFrame(); });
    if (!physics.Grounded) state.SkipWithError("the blob is not resting");
}
BENCHMARK(BM_PhysicsFrameResting);

void BM_PhysicsFrameFalling(benchmark::State& state) {
    Log::SetPrinting(false);
    Sandbox sandbox;
    if (!sandbox.physics) {
        state.SkipWithError("Sandbox has no blob");
        return;
    }
    Character2DPhysics& physics = *sandbox.physics;
    // High above the floor with a steady fall; put back every frame so that
    // it never lands (the put-back is part of the measured time).
    const Vec3 start{1200, 800, 0};
    MeasureFrames(state, sandbox.engine->GetPhysics(), "falling", [&] {
        physics.GetTransform().SetPosition(start);
        physics.Velocity = {120, -300, 0};
        physics.OnAfterFrame();
    });
    if (physics.Grounded) state.SkipWithError("the blob landed");
}
BENCHMARK(BM_PhysicsFrameFalling);

}  // namespace
}  // namespace sq


