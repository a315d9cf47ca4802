// One frame of the blob's physics (gravity, contour rays, ground drape,
// collider and mesh rewrite) in the Sandbox level, resting on the floor and
// falling through the air. Reports rays cast and heap allocations per frame;
// the steady state must allocate nothing.
#include <benchmark/benchmark.h>

#include <memory>

#include "AllocationCounter.h"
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

void Report(benchmark::State& state, uint64_t rays, uint64_t allocations) {
    const double frames = static_cast<double>(state.iterations());
    state.counters["rays_per_frame"] = static_cast<double>(rays) / frames;
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / frames;
}

void BM_PhysicsFrameResting(benchmark::State& state) {
    Log::SetPrinting(false);
    Sandbox sandbox;
    if (!sandbox.physics) {
        state.SkipWithError("Sandbox has no blob");
        return;
    }
    Character2DPhysics& physics = *sandbox.physics;
    Physics& world = sandbox.engine->GetPhysics();
    for (int i = 0; i < 10; ++i) physics.OnAfterFrame();
    const uint64_t rays0 = world.RaysCast(), allocations0 = bench::Allocations();
    for (auto _ : state) physics.OnAfterFrame();
    Report(state, world.RaysCast() - rays0, bench::Allocations() - allocations0);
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
    Physics& world = sandbox.engine->GetPhysics();
    // High above the floor with a steady fall; put back every frame so that
    // it never lands (the put-back is part of the measured time).
    const Vec3 start{1200, 800, 0};
    auto fallFrame = [&] {
        physics.GetTransform().SetPosition(start);
        physics.Velocity = {120, -300, 0};
        physics.OnAfterFrame();
    };
    for (int i = 0; i < 10; ++i) fallFrame();
    const uint64_t rays0 = world.RaysCast(), allocations0 = bench::Allocations();
    for (auto _ : state) fallFrame();
    Report(state, world.RaysCast() - rays0, bench::Allocations() - allocations0);
    if (physics.Grounded) state.SkipWithError("the blob landed");
}
BENCHMARK(BM_PhysicsFrameFalling);

}  // namespace
}  // namespace sq

BENCHMARK_MAIN();
