// Water: the outline's layout by width; a blob dropped in dives, splashes
// once, floats up and bobs to rest at the surface; a blob that only floats
// can jump off the surface; dashes in water go at half speed over the same
// distance; a settled surface costs no spring steps.
#include <gtest/gtest.h>

#include <cmath>

#include "core/IPassenger.h"
#include "mechanisms/MechanismScenario.h"
#include "mechanisms/WaterPlatform.h"
#include "platform/Scene.h"

namespace sq::testing {
namespace {

constexpr float kSurface = 300;

class WaterTest : public MechanismScenario {
protected:
    WaterPlatform* pool = nullptr;

    void Place(Vec3 blobAt) {
        LoadLevel("water_pool", blobAt);
        pool = Find<WaterPlatform>("Pool");
        ASSERT_NE(pool, nullptr);
    }
};

TEST(WaterLayout, OneSurfacePointPerTwentyUnitsBetweenTheBottomCorners) {
    struct Case {
        float width;
        size_t points;
    };
    // 200 wide: n = 10 surface points; 50 wide: only the two top corners.
    for (const Case c : {Case{200, 12}, Case{50, 4}, Case{1000, 52}}) {
        EngineOptions options;
        options.assetsDir = SQUIDGE_SOURCE_DIR "/assets";
        Engine engine(options);
        Object* o = engine.GetScene().CreateObject("Water");
        o->GetTransform().SetLocalScale({c.width, 100, 1});
        auto* water = o->AddComponent<WaterPlatform>();
        engine.Step(1.0f / 60);
        const auto& waves = water->Waves();
        ASSERT_EQ(waves.size(), c.points) << c.width;
        EXPECT_EQ(waves.front().OriginalPosition, (Vec3{0, 0, 0}));
        EXPECT_EQ(waves.back().OriginalPosition, (Vec3{1, 0, 0}));
        for (size_t j = 1; j + 1 < waves.size(); ++j) {
            EXPECT_FLOAT_EQ(waves[j].OriginalPosition.y, 1);
            EXPECT_LT(waves[j - 1].OriginalPosition.x, waves[j].OriginalPosition.x + (j == 1 ? 1e-6f : 0)) << j;
        }
        EXPECT_FLOAT_EQ(waves[c.points - 2].OriginalPosition.x, 1);
    }
}

TEST_F(WaterTest, ADroppedBlobDivesSplashesOnceAndBobsToRestAtTheSurface) {
    Place({614, 560, 0});
    float deepest = 1e9f;
    bool waved = false;
    for (int i = 0; i < 120; ++i) {
        Step();
        deepest = std::min(deepest, Anchor().y);
        waved = waved || !pool->Still();
        EXPECT_LE(pool->Splashes(), 1) << "frame " << i;
    }
    EXPECT_EQ(pool->Splashes(), 1);
    EXPECT_TRUE(waved) << "the splash stirs the surface";
    EXPECT_LT(deepest + player->Height(), kSurface) << "it went wholly under";
    // Bobbing fades: after ten seconds it rests with its bottom just under the surface.
    Frames(600);
    const float restY = Anchor().y;
    Frames(60);
    EXPECT_NEAR(Anchor().y, restY, 0.05f);
    EXPECT_NEAR(physics->Velocity.y, 0, 0.5f);
    EXPECT_GT(restY, kSurface - 30);
    EXPECT_LT(restY, kSurface);
    EXPECT_TRUE(player->InWater);
    EXPECT_EQ(pool->Splashes(), 1) << "bobbing at the surface never splashes again";
    EXPECT_TRUE(pool->Still()) << "the surface settles too";
}

TEST_F(WaterTest, ABlobThatOnlyFloatsMayJumpOffTheSurface) {
    // Set down on the surface: it never goes wholly under.
    Place({614, kSurface - 4, 0});
    Frames(240);
    ASSERT_EQ(pool->Splashes(), 0);
    ASSERT_EQ(pool->WaterState(), 0);
    const float before = Anchor().y;
    Drive(Hold(Action::Jump, 0, 10));
    Frames(20);
    EXPECT_GT(Anchor().y, before + 60) << "jumped off the water";
}

TEST_F(WaterTest, ADashInWaterGoesAtHalfSpeedOverTheSameDistance) {
    // Dash sideways on land, then floating in the pool; the sideways speed
    // during the dash and the frames it takes are compared.
    auto dash = [&](Vec3 at, int settleFrames) {
        Place(at);
        Frames(settleFrames);
        Drive(DashToward(Action::Right, 0, 3));
        Step();
        // The travel: the frames the blob moves at the dash's own speed.
        const float speed = std::fabs(player->DashVelocity.x) * (player->InWater ? 0.5f : 1.0f);
        int frames = 0;
        float fastest = 0;
        for (int i = 0; i < 120 && player->CurrentMovementState() == MOVEMENTSTATE::DASHING; ++i) {
            fastest = std::max(fastest, physics->Velocity.x);
            if (physics->Velocity.x >= speed * 0.99f) ++frames;
            Step();
        }
        struct Out {
            float speed;
            int frames;
            bool inWater;
        };
        return Out{fastest, frames, player->InWater};
    };
    const auto land = dash({1200, kSurface, 0}, 30);
    const auto water = dash({480, kSurface - 4, 0}, 240);
    ASSERT_FALSE(land.inWater);
    ASSERT_TRUE(water.inWater);
    EXPECT_NEAR(water.speed, land.speed / 2, 1);
    // The same distance at half the speed: about twice the frames.
    EXPECT_NEAR(static_cast<float>(water.frames), 2.0f * static_cast<float>(land.frames), 2);
}

TEST_F(WaterTest, LeavingTheWaterClearsTheFlagAndTheDive) {
    Place({614, 560, 0});
    Frames(200);
    ASSERT_TRUE(player->InWater);
    ASSERT_EQ(pool->Splashes(), 1);
    // Carried out onto the bank: the blob is out of the water again.
    physics->GetTransform().SetPosition({1100, kSurface + 2, 0});
    physics->Velocity = {};
    Frames(10);
    EXPECT_FALSE(player->InWater);
    EXPECT_EQ(pool->WaterState(), 0);
}

}  // namespace
}  // namespace sq::testing
