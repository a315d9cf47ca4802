// Moving platforms and their passenger: a blob rides a slider and a lift for
// whole cycles without sliding, sinking or jitter, is squashed rather than
// pushed into a ceiling, jumps off cleanly; platforms run back from a wall,
// hold still while the movement is paused and go back on a reset.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/GameActions.h"
#include "mechanisms/MechanismScenario.h"
#include "mechanisms/MovementPause.h"
#include "mechanisms/MovingBehaviour.h"
#include "mechanisms/Platform.h"
#include "platform/Scene.h"
#include "terrain/DeformablePlatform.h"

namespace sq::testing {
namespace {

constexpr float kPlatformHeight = 24;

class MovingPlatformTest : public MechanismScenario {
protected:
    MovingBehaviour* mover = nullptr;
    Object* platform = nullptr;

    void Ride(const std::string& level, const std::string& name, Vec3 at) {
        LoadLevel(level, at);
        platform = FindObject(name);
        ASSERT_NE(platform, nullptr);
        mover = platform->GetComponent<MovingBehaviour>();
        ASSERT_NE(mover, nullptr);
    }
    float Top() const { return platform->GetTransform().Position().y + kPlatformHeight; }
};

struct RideCase {
    const char* level;
    const char* platform;
    float cycleSeconds;  // forward and back
    Vec3 travel;         // the path's far end
};

class RideCycle : public MovingPlatformTest, public ::testing::WithParamInterface<RideCase> {};

TEST_P(RideCycle, BlobStaysOnTopWithoutSlidingForAFullCycle) {
    const RideCase& c = GetParam();
    Ride(c.level, c.platform, {340, 500, 0});
    // The blob lands on the platform while it is already moving.
    for (int i = 0; i < 600 && !physics->Grounded; ++i) Step();
    Frames(3);
    ASSERT_TRUE(physics->Grounded);
    const float offsetX = Position().x - platform->GetTransform().Position().x;
    const Vec3 start = mover->OriginalPosition;
    float farthest = 0, worstGap = 0, worstSlide = 0;
    const int frames = static_cast<int>(std::lround(c.cycleSeconds * 2 / kDt));
    for (int i = 0; i < frames; ++i) {
        Step();
        worstGap = std::max(worstGap, std::fabs(LowestContourY() - Top()));
        worstSlide = std::max(worstSlide, std::fabs(Position().x - platform->GetTransform().Position().x - offsetX));
        farthest = std::max(farthest, Vec3::Distance(platform->GetTransform().Position(), start));
    }
    EXPECT_LE(worstGap, 1.0f) << "the blob left the top or sank into it";
    EXPECT_LE(worstSlide, 1.0f) << "the blob slid along the platform";
    EXPECT_NEAR(farthest, c.travel.Length(), 1.0f) << "the platform did not run its whole path";
    EXPECT_TRUE(physics->Grounded);
}

INSTANTIATE_TEST_SUITE_P(Platforms, RideCycle,
                         ::testing::Values(RideCase{"ride_horizontal", "Slider", 4, {400, 0, 0}},
                                           RideCase{"ride_vertical", "Lift", 2, {0, 400, 0}},
                                           RideCase{"ride_fast_lift", "Lift", 0.5f, {0, 400, 0}}),
                         [](const auto& info) { return std::string(info.param.level); });

TEST_F(MovingPlatformTest, PassTakesHalfTheSpeedInSecondsEasedInAndOut) {
    Ride("ride_horizontal", "Slider", {1500, 300, 0});
    Frames(2);  // the movement starts after its zero wait
    const float x0 = mover->OriginalPosition.x;
    auto x = [&] { return platform->GetTransform().Position().x - x0; };
    Frames(30);  // a quarter of the pass: eased in, well short of a quarter of the way
    EXPECT_LT(x(), 100 * 0.6f);
    EXPECT_GT(x(), 0);
    Frames(90);  // 2 s: at the far end
    EXPECT_NEAR(x(), 400, 1);
    Frames(120);  // and back
    EXPECT_NEAR(x(), 0, 1);
}

TEST_F(MovingPlatformTest, JumpingOffLeavesThePlatformAndKeepsOnlyTheBlobsOwnSpeed) {
    Ride("ride_horizontal", "Slider", {340, 360, 0});
    Settle();
    // Mid-pass, the slider at full speed.
    while (mover->PassProgress() < 0.4f) Step();
    Drive(Hold(Action::Jump, 0, 10));
    const int left = FramesUntil([&] { return !physics->Grounded; }, 10);
    ASSERT_GT(left, 0);
    const float x = Position().x;
    Frames(20);
    // A platform moves its passenger by displacement only: once off, the
    // blob drifts with no speed of its own and the slider goes on without it.
    EXPECT_EQ(physics->Velocity.x, 0);
    EXPECT_NEAR(Position().x, x, 0.5f);
    EXPECT_GT(LowestContourY(), Top() + 40);
}

TEST_F(MovingPlatformTest, LiftIntoACeilingSquashesTheBlobAndStopsShortOfIt) {
    Ride("ride_into_ceiling", "Lift", {340, 300, 0});
    Object* ceiling = FindObject("Ceiling");
    ASSERT_NE(ceiling, nullptr);
    float deepest = 0;
    bool squashed = false;
    for (int i = 0; i < 240; ++i) {
        Step();
        deepest = std::max({deepest, DepthInside(*ceiling), DepthInside(*platform)});
        squashed = squashed || player->SquashStates.CurrentState().Shape == SHAPE::Flat;
        EXPECT_LE(Top(), BoundsOf(*ceiling).min.y + 0.01f) << "the lift went into the ceiling";
    }
    EXPECT_LE(deepest, 1.0f) << "the blob was left inside solid";
    EXPECT_TRUE(squashed);
}

TEST_F(MovingPlatformTest, RunsBackAtHalfSpeedFromAWallAhead) {
    Ride("slider_meets_wall", "Slider", {1500, 300, 0});
    Object* wall = FindObject("Wall");
    const int frames = FramesUntil([&] { return mover->IsRunningBack(); }, 300);
    ASSERT_GT(frames, 0);
    EXPECT_EQ(mover->Direction(), -1);
    const float gap = BoundsOf(*wall).min.x - BoundsOf(*platform).max.x;
    EXPECT_GT(gap, 0);
    EXPECT_LE(gap, MovingBehaviour::kPlatformAheadDistance);
    // Back at half speed, then on toward the wall again, never into it.
    float x = platform->GetTransform().Position().x;
    Step();
    EXPECT_LT(platform->GetTransform().Position().x, x);
    for (int i = 0; i < 600; ++i) {
        Step();
        EXPECT_LT(BoundsOf(*platform).max.x, BoundsOf(*wall).min.x);
    }
}

TEST_F(MovingPlatformTest, PauseHoldsItStillAndResetPutsItBack) {
    Ride("ride_horizontal", "Slider", {1500, 300, 0});
    auto* pause = engine->GetScene().CreateObject("Pause")->AddComponent<MovementPause>();
    Frames(40);
    pause->SetPauseMovement(true);
    const Vec3 held = platform->GetTransform().Position();
    Frames(60);
    EXPECT_EQ(platform->GetTransform().Position(), held);
    pause->SetPauseMovement(false);
    Frames(2);
    EXPECT_GT(platform->GetTransform().Position().x, held.x);

    mover->Reset();
    EXPECT_EQ(platform->GetTransform().Position(), mover->OriginalPosition);
    Frames(60);
    EXPECT_GT(platform->GetTransform().Position().x, mover->OriginalPosition.x);
}

TEST_F(MovingPlatformTest, SoftTerrainOnAPathCarriesItsDentAndItsRider) {
    Ride("soft_slider", "Soft Slider", {306, 600, 0});
    auto* soft = platform->GetComponent<DeformablePlatform>();
    ASSERT_NE(soft, nullptr);
    Settle();
    std::vector<Vec2> before, after;
    soft->WorldOutline(before);
    const Vec3 from = platform->GetTransform().Position();
    const float riderX = Position().x - from.x;
    // The dent: part of the top stands below the rest of it.
    float lowest = 1e9f;
    for (Vec2 p : before)
        if (p.y > from.y + 24) lowest = std::min(lowest, p.y);
    EXPECT_LT(lowest, from.y + 48 - 5) << "the level starts with a dent in the top";

    Frames(60);
    const Vec3 moved = platform->GetTransform().Position() - from;
    ASSERT_GT(moved.x, 100);
    soft->WorldOutline(after);
    ASSERT_EQ(after.size(), before.size());
    float worst = 0;
    for (size_t i = 0; i < before.size(); ++i)
        worst = std::max(worst, Vec2::Distance(after[i], before[i] + Vec2{moved.x, moved.y}));
    EXPECT_LT(worst, 0.5f) << "the outline, dent and all, moved with the platform";
    EXPECT_NEAR(Position().x - platform->GetTransform().Position().x, riderX, 1) << "the rider came along";
    EXPECT_TRUE(physics->Grounded);
}

}  // namespace
}  // namespace sq::testing
