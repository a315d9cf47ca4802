// Particle systems: the same particles from the same seed, emission by rate
// and bursts within the pool, play/stop/clear, world and local space, one
// draw call per system, culling, round soft-edged looks, and no heap use
// once warm.
#include <gtest/gtest.h>

#include <vector>

#include "AllocationCounter.h"
#include "platform/Engine.h"
#include "platform/ParticleSystem.h"
#include "platform/Render.h"
#include "platform/Scene.h"

namespace sq {
namespace {

constexpr float kFrame = 1.0f / 60;

struct Rig {
    static EngineOptions Seeded(uint64_t seed) {
        EngineOptions options;
        options.seed = seed;
        return options;
    }
    explicit Rig(uint64_t seed = 1) : engine(Seeded(seed)) {
        Object* cam = engine.GetScene().CreateObject("camera");
        cam->SetTag("MainCamera");
        cam->AddComponent<Camera>()->orthographicSize = 360;
    }
    ParticleSystem* Add(Vec3 at = {}) {
        Object* o = engine.GetScene().CreateObject("sparks");
        o->GetTransform().SetPosition(at);
        return o->AddComponent<ParticleSystem>();
    }
    void Frames(int n, bool draw = false) {
        for (int i = 0; i < n; ++i) {
            engine.Step(kFrame);
            if (draw) engine.Render();
        }
    }
    Engine engine;
};

// A fountain with every random choice in play: shape, spread, speed, life, size.
void Fountain(ParticleSystem& p) {
    p.Shape = EmitShape::Circle;
    p.Radius = 20;
    p.Bursts = {{0, 40}};
    p.Rate = 30;
    p.SpeedMin = 50;
    p.SpeedMax = 200;
    p.Spread = 45;
    p.LifeTimeMin = 0.5f;
    p.LifeTimeMax = 1.5f;
    p.SizeMin = 4;
    p.SizeMax = 12;
    p.Gravity = {0, -300};
}

std::vector<Vec2> Positions(const ParticleSystem& p) {
    std::vector<Vec2> out;
    for (const auto& particle : p.Particles()) out.push_back(particle.position);
    return out;
}

TEST(ParticleSystemTest, TheSameSeedGivesTheSameParticlesAndAnotherSeedOthers) {
    auto run = [](uint64_t seed) {
        Rig rig(seed);
        ParticleSystem* p = rig.Add();
        Fountain(*p);
        rig.Frames(45);
        return Positions(*p);
    };
    const std::vector<Vec2> first = run(7);
    ASSERT_GT(first.size(), 40u);
    EXPECT_EQ(run(7), first);
    EXPECT_NE(run(8), first);
}

TEST(ParticleSystemTest, BurstsFireOnTimeOncePerCycleAndAOneShotStopsEmitting) {
    struct Case {
        bool looping;
        int afterStart, afterHalf, afterNextCycle;
    };
    for (const Case c : {Case{false, 5, 8, 8}, Case{true, 5, 8, 16}}) {
        Rig rig;
        ParticleSystem* p = rig.Add();
        p->Rate = 0;
        p->Looping = c.looping;
        p->Duration = 1;
        p->Bursts = {{0.5f, 3}, {0, 5}};  // listed out of order on purpose
        p->LifeTimeMin = p->LifeTimeMax = 10;
        rig.Frames(1);  // the first frame plays it: the burst at 0 goes off at once
        EXPECT_EQ(p->ParticleCount(), c.afterStart);
        rig.Frames(30);
        EXPECT_EQ(p->ParticleCount(), c.afterHalf);
        rig.Frames(60);  // halfway through the second cycle
        EXPECT_EQ(p->ParticleCount(), c.afterNextCycle) << "looping " << c.looping;
        EXPECT_EQ(p->Emitting(), c.looping);
    }
}

TEST(ParticleSystemTest, ThePoolCapsTheCountLivesEndAndStopAndClearDoWhatTheySay) {
    Rig rig;
    ParticleSystem* p = rig.Add();
    p->Rate = 600;
    p->MaxParticles = 25;
    p->LifeTimeMin = p->LifeTimeMax = 0.5f;
    rig.Frames(20);  // full since the third frame, so nobody has died yet
    EXPECT_EQ(p->ParticleCount(), 25);
    p->Stop();
    rig.Frames(5);
    EXPECT_EQ(p->ParticleCount(), 25);
    rig.Frames(10);  // every particle has outlived its half second
    EXPECT_EQ(p->ParticleCount(), 0);
    EXPECT_FALSE(p->IsAlive());

    p->Play();
    rig.Frames(5);
    ASSERT_GT(p->ParticleCount(), 0);
    p->Clear();
    EXPECT_EQ(p->ParticleCount(), 0);
}

TEST(ParticleSystemTest, AStartColourSetByTheGameColoursOnlyParticlesBornAfterIt) {
    Rig rig;
    ParticleSystem* p = rig.Add();
    p->PlayOnCreate = false;
    p->LifeTimeMin = p->LifeTimeMax = 5;
    rig.Frames(1);
    p->Emit(3);
    p->SetStartColor({1, 0, 0, 1});
    p->Emit(2);
    ASSERT_EQ(p->ParticleCount(), 5);
    int red = 0;
    for (const auto& particle : p->Particles()) red += particle.color == Color{1, 0, 0, 1};
    EXPECT_EQ(red, 2);
    // Set through the material's named colour, as effects that only know renderers do.
    p->material.SetColor("_StartColor", {0, 0, 1, 1});
    p->Emit(1);
    EXPECT_EQ(p->Particles().back().color, (Color{0, 0, 1, 1}));
}

TEST(ParticleSystemTest, LocalSpaceParticlesRideWithTheEmitterWorldSpaceOnesStayBehind) {
    for (bool world : {true, false}) {
        Rig rig;
        ParticleSystem* p = rig.Add();
        p->PlayOnCreate = false;
        p->WorldSpace = world;
        p->SpeedMin = p->SpeedMax = 0;
        p->LifeTimeMin = p->LifeTimeMax = 5;
        rig.Frames(1);
        p->Emit(1);
        p->GetTransform().SetPosition({100, 0, 0});
        rig.Frames(1);
        const Bounds b = p->ParticleBounds();
        EXPECT_NEAR(b.Center().x, world ? 0 : 100, 1e-3) << "world space " << world;
    }
}

TEST(ParticleSystemTest, GravityPullsInWorldAxesAndTheBurstFollowsTheEmittersTurn) {
    Rig rig;
    ParticleSystem* p = rig.Add();
    p->PlayOnCreate = false;
    p->SpeedMin = p->SpeedMax = 100;
    p->Spread = 0;
    p->Direction = 90;  // up, in the emitter's frame
    p->LifeTimeMin = p->LifeTimeMax = 5;
    p->GetTransform().SetRotation(-90);  // turned to point right
    rig.Frames(1);
    p->Emit(1);
    EXPECT_NEAR(p->Particles()[0].velocity.x, 100, 1e-3);
    EXPECT_NEAR(p->Particles()[0].velocity.y, 0, 1e-3);
    p->Gravity = {0, -600};
    rig.Frames(30);
    EXPECT_NEAR(p->Particles()[0].velocity.y, -300, 1);
    EXPECT_NEAR(p->Particles()[0].velocity.x, 100, 1e-3);
}

TEST(ParticleSystemTest, ASystemIsOneDrawCallAndIsSkippedOffScreen) {
    Rig rig;
    ParticleSystem* on = rig.Add();
    Fountain(*on);
    ParticleSystem* off = rig.Add({5000, 0, 0});
    Fountain(*off);
    rig.Frames(10, true);
    ASSERT_GT(on->ParticleCount(), 40);
    ASSERT_GT(off->ParticleCount(), 40);
    const RenderStats& stats = rig.engine.GetRender().Stats();
    EXPECT_EQ(stats.drawCalls, 1);
    EXPECT_GT(stats.triangles, 40 * 8);
}

// One big still particle of each look, white on black, read back along its
// middle row and its diagonal: dots and rounded squares are solid with a
// soft rim, soft dots fade from their centre, and a rounded square fills
// further into its corners than a dot.
TEST(ParticleSystemTest, EachLookIsRoundedAndSoftEdgedNotAHardSquare) {
    struct Profile {
        int solid = 0, blended = 0;  // along the middle row
        int diagonal = 0;            // lit pixels along the diagonal
        int centre = 0;
    };
    const auto draw = [](ParticleLook look) {
        Rig rig;
        rig.engine.GetRender().MainCamera()->background = Color::Black();
        ParticleSystem* p = rig.Add();
        p->Look = look;
        p->Rate = 0;
        p->Bursts = {{0, 1}};
        p->SpeedMin = p->SpeedMax = 0;
        p->SizeMin = p->SizeMax = 200;
        p->LifeTimeMin = p->LifeTimeMax = 100;
        p->Gravity = {};
        rig.Frames(2, true);
        std::vector<uint8_t> rgba;
        EXPECT_TRUE(rig.engine.GetRender().ReadPixels(rgba));
        const int w = rig.engine.GetRender().Width(), h = rig.engine.GetRender().Height();
        const auto red = [&](int x, int y) { return rgba[(static_cast<size_t>(y) * w + x) * 4]; };
        Profile out;
        out.centre = red(w / 2, h / 2);
        for (int x = 0; x < w; ++x) {
            out.solid += red(x, h / 2) >= 250;
            out.blended += red(x, h / 2) > 5 && red(x, h / 2) < 250;
        }
        for (int d = 0; d < 100; ++d) out.diagonal += red(w / 2 + d, h / 2 + d) > 128;
        return out;
    };
    const Profile dot = draw(ParticleLook::Dot), square = draw(ParticleLook::Square), soft = draw(ParticleLook::Soft);
    for (const Profile* hard : {&dot, &square}) {
        EXPECT_NEAR(hard->solid, 200, 6);  // 360 half-height at 720 pixels: a unit is a pixel
        EXPECT_GE(hard->blended, 1);
        EXPECT_LE(hard->blended, 4);
    }
    EXPECT_GE(soft.centre, 245);
    EXPECT_LT(soft.solid, 100);
    EXPECT_GT(soft.blended, 100);
    // Out along the diagonal: a circle reaches 71 pixels, a square with
    // round corners about 84, a hard square all 100.
    EXPECT_NEAR(dot.diagonal, 71, 3);
    EXPECT_GT(square.diagonal, 78);
    EXPECT_LT(square.diagonal, 92);
}

TEST(ParticleSystemTest, BadDesignerValuesNeitherCrashNorGrowThePool) {
    Rig rig;
    ParticleSystem* p = rig.Add();
    p->MaxParticles = -5;
    p->Duration = 0;
    p->Rate = 1e9f;
    p->LifeTimeMin = -1;
    p->LifeTimeMax = -2;
    p->SizeMin = 10;
    p->SizeMax = 2;
    rig.Frames(5, true);
    EXPECT_EQ(p->ParticleCount(), 0);
    p->MaxParticles = 50;
    p->LifeTimeMin = p->LifeTimeMax = 1;
    p->Play();
    rig.Frames(2, true);
    EXPECT_EQ(p->ParticleCount(), 50);
}

TEST(ParticleSystemAllocationTest, AWarmSystemSimulatesAndDrawsWithoutTheHeap) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "sanitizer builds change the heap's behaviour";
#endif
    Rig rig;
    ParticleSystem* p = rig.Add();
    Fountain(*p);
    p->Duration = 0.5f;
    rig.Frames(120, true);  // warm: the pool and the draw buffers at their largest
    test::CountAllocations count;
    rig.Frames(240, true);
    EXPECT_EQ(count.Count(), 0);
    EXPECT_GT(p->ParticleCount(), 0);
}

}  // namespace
}  // namespace sq
