// Pooled objects: a burst taken from its pool plays exactly as a newly made
// one would (same dump every frame, same random draws), rests out of sight
// of the scene, and costs no allocation once the pool has grown.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "platform/Engine.h"
#include "platform/Random.h"
#include "platform/Scene.h"
#include "platform/StateDump.h"

namespace sq {
namespace {

// The dent burst: an ImpactBurst that plays when made and removes itself.
constexpr const char* kBurst = "DashImpact";
constexpr float kDt = 1.0f / 60;

// A burst every 12 frames, each living 30: up to three at once, and a
// burst that ended is taken again while others still play.
std::vector<std::string> PlayBursts(bool pooled, int frames, Engine& engine) {
    std::vector<std::string> dumps;
    for (int f = 0; f < frames; ++f) {
        if (f % 12 == 0) {
            const Vec3 at{static_cast<float>(f * 7 % 300), static_cast<float>(f % 5) * 20, 0};
            Object* burst = pooled ? engine.InstantiateFromPool(kBurst, at) : engine.Instantiate(kBurst, at);
            EXPECT_NE(burst, nullptr);
            if (burst) burst->GetTransform().SetRotation(static_cast<float>(f % 4) * 90);
        }
        engine.Step(kDt);
        StateDump root;
        engine.Dump(root);
        dumps.push_back(root.ToJson(0));
    }
    // What the bursts drew from the random source shows in its next value.
    dumps.push_back(std::to_string(engine.GetRandom().Range(0.0f, 1.0f)));
    return dumps;
}

TEST(ObjectPool, APooledBurstPlaysAsANewOneWouldFrameForFrame) {
    Engine fresh{EngineOptions{}}, pooled{EngineOptions{}};
    const std::vector<std::string> made = PlayBursts(false, 240, fresh);
    const std::vector<std::string> taken = PlayBursts(true, 240, pooled);
    ASSERT_EQ(made.size(), taken.size());
    for (size_t f = 0; f < made.size(); ++f) ASSERT_EQ(made[f], taken[f]) << "frame " << f;
    // Three at once at most: the pool made three and keeps them, resting.
    for (int f = 0; f < 60; ++f) pooled.Step(kDt);
    EXPECT_EQ(pooled.GetScene().Resting(kBurst), 3u);
}

TEST(ObjectPool, ARestingBurstIsOutOfTheSceneAndComesBackLastWithANewId) {
    Engine engine{EngineOptions{}};
    Scene& scene = engine.GetScene();
    Object* burst = engine.InstantiateFromPool(kBurst, {10, 20, 0});
    ASSERT_NE(burst, nullptr);
    Weak<Object> ref(burst);
    for (int f = 0; f < 40 && scene.Resting(kBurst) == 0; ++f) engine.Step(kDt);
    ASSERT_EQ(scene.Resting(kBurst), 1u);
    EXPECT_EQ(ref.get(), nullptr);  // resting reads as gone
    std::vector<Object*> all;
    scene.AllObjects(all);
    for (Object* o : all) EXPECT_NE(o, burst);

    Object* marker = scene.CreateObject("marker");
    Object* again = engine.InstantiateFromPool(kBurst, {50, 60, 0});
    EXPECT_EQ(again, burst);
    EXPECT_GT(again->Id(), marker->Id());
    EXPECT_EQ(scene.Objects().back().get(), again);
    EXPECT_EQ(again->GetTransform().Position(), (Vec3{50, 60, 0}));
    EXPECT_EQ(scene.Resting(kBurst), 0u);
}

TEST(ObjectPool, BurstsFromAGrownPoolAllocateNothing) {
    Engine engine{EngineOptions{}};
    auto round = [&](bool pooled) {
        for (int f = 0; f < 60; ++f) {
            if (f % 12 == 0) {
                const Vec3 at{static_cast<float>(f), 0, 0};
                ASSERT_NE(pooled ? engine.InstantiateFromPool(kBurst, at) : engine.Instantiate(kBurst, at), nullptr);
            }
            engine.Step(kDt);
        }
    };
    round(true);  // the pool grows, the scene's lists reach their sizes
    round(true);
    round(false);
    {
        test::CountAllocations made;
        round(false);
        EXPECT_GT(made.Count(), 0);  // what the pool saves
    }
    test::CountAllocations taken;
    round(true);
    EXPECT_EQ(taken.Count(), 0);
}

TEST(ObjectPool, APartDestroyedOnItsOwnTakesTheTreeOutOfItsPool) {
    Engine engine{EngineOptions{}};
    Scene& scene = engine.GetScene();
    Object* root = scene.CreateObject("root");
    Object* child = scene.CreateObject("child", root);
    ASSERT_TRUE(scene.MakePooled(*root, "tree", {0, 0, 0}));
    scene.Destroy(child);
    engine.Step(kDt);
    scene.Destroy(root);
    engine.Step(kDt);
    // Freed as ordinary objects: nothing rests, nothing is handed out.
    EXPECT_EQ(scene.Resting("tree"), 0u);
    EXPECT_EQ(scene.TakePooled("tree", {0, 0, 0}), nullptr);
    EXPECT_TRUE(scene.Objects().empty());
}

}  // namespace
}  // namespace sq
