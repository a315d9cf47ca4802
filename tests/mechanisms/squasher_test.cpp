// The squasher's cycle (shake, slam, press, pull back, again) on its own and
// with the blob: squashed flat from above and tall from either side against
// hard terrain, once per slam and never left inside solid; launched when it
// rides the block back up; everything back at the start on a reset.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mechanisms/MechanismScenario.h"
#include "mechanisms/MovementPause.h"
#include "mechanisms/Squasher.h"
#include "platform/Scene.h"

namespace sq::testing {
namespace {

using State = Squasher::SquasherState;

class SquasherTest : public MechanismScenario {
protected:
    Squasher* squasher = nullptr;

    void Place(const std::string& level, Vec3 blobAt) {
        LoadLevel(level, blobAt);
        squasher = Find<Squasher>("Squasher");
        ASSERT_NE(squasher, nullptr);
    }
    Bounds Block() const { return BoundsOf(squasher->GetObject()); }
    // Frames until the squasher is in `state` (at most `limit`), -1 if never.
    int FramesUntilState(State state, int limit) {
        return FramesUntil([&] { return squasher->CurrentState() == state; }, limit);
    }
};

TEST_F(SquasherTest, AloneItSlamsToTheFloorPressesReturnsAndRepeats) {
    Place("squasher_down", {1500, 100, 0});
    Frames(1);
    const float startY = Block().min.y;
    for (int cycle = 0; cycle < 2; ++cycle) {
        // One second of shaking inside its 6 x 6 box.
        const int shaking = FramesUntilState(State::SLAM, 200);
        EXPECT_NEAR(shaking, 60, 2);
        const int slam = FramesUntilState(State::PULL_BACK, 200);
        ASSERT_GT(slam, 0) << "the slam never ended";
        EXPECT_NEAR(Block().min.y, kFloor, 0.5f) << "it stops on the floor, touching it";
        // The pause: it stays on the floor for SlamPauseTime.
        Frames(25);
        EXPECT_NEAR(Block().min.y, kFloor, 0.5f);
        const int back = FramesUntilState(State::VIBRATE, 200);
        ASSERT_GT(back, 0) << "it never came back";
        // Half a second pressed, then 300 units back from rest at 3000 units/s²: 0.45 s.
        EXPECT_NEAR(back + 25, 30 + 27, 3);
        EXPECT_NEAR(Block().min.y, startY, 20);
    }
}

struct SquashCase {
    const char* level;
    Vec3 blobAt;
    SHAPE squashedTo;
};

class SquashAgainst : public SquasherTest, public ::testing::WithParamInterface<SquashCase> {};

TEST_P(SquashAgainst, TheBlobCaughtOnHardTerrainIsSquashedOncePerSlamAndNeverBuried) {
    const SquashCase& c = GetParam();
    Place(c.level, c.blobAt);
    std::vector<Object*> solids = {&squasher->GetObject(), FindObject("Floor")};
    if (Object* wall = FindObject("Wall")) solids.push_back(wall);

    int squashes = 0, slams = 0;
    SHAPE shape = player->SquashStates.CurrentState().Shape;
    State state = squasher->CurrentState();
    float deepest = 0;
    for (int i = 0; i < 60 * 6; ++i) {
        Step();
        const SHAPE now = player->SquashStates.CurrentState().Shape;
        if (now != shape && now == c.squashedTo) ++squashes;
        // Back to normal between slams, so that the next slam can squash again.
        if (now != SHAPE::Normal && squasher->CurrentState() == State::VIBRATE) player->UnSquash();
        shape = player->SquashStates.CurrentState().Shape;
        if (squasher->CurrentState() == State::PULL_BACK && state != State::PULL_BACK) ++slams;
        state = squasher->CurrentState();
        for (Object* solid : solids) deepest = std::max(deepest, DepthInside(*solid));
    }
    ASSERT_GE(slams, 2);
    EXPECT_EQ(squashes, slams) << "one squash per slam";
    EXPECT_LE(deepest, 1.0f) << "the blob was left inside solid";
}

INSTANTIATE_TEST_SUITE_P(Sides, SquashAgainst,
                         ::testing::Values(SquashCase{"squasher_down", {424, 100, 0}, SHAPE::Flat},
                                           SquashCase{"squasher_right", {624, 100, 0}, SHAPE::Long},
                                           SquashCase{"squasher_left", {304, 100, 0}, SHAPE::Long}),
                         [](const auto& info) { return std::string(info.param.level); });

TEST_F(SquasherTest, OnSoftGroundTheBlobIsPressedButNotSquashed) {
    Place("squasher_over_soft_floor", {424, 100, 0});
    Settle();
    ASSERT_GT(FramesUntilState(State::PULL_BACK, 300), 0);
    Frames(20);  // pressed against the blob through the pause
    EXPECT_EQ(player->SquashStates.CurrentState().Shape, SHAPE::Normal);
    EXPECT_LE(DepthInside(squasher->GetObject()), 1.0f);
    ASSERT_GT(FramesUntilState(State::VIBRATE, 200), 0);
    EXPECT_EQ(player->SquashStates.CurrentState().Shape, SHAPE::Normal);
}

TEST_F(SquasherTest, RidingItBackUpLaunchesTheBlobOnce) {
    Place("squasher_down", {424, 470, 0});
    ASSERT_GT(FramesUntilState(State::PULL_BACK, 300), 0);
    // It rode the slam down (all but the last step, which the block makes alone).
    EXPECT_LT(LowestContourY() - Block().max.y, 30);
    float top = 0, fastest = 0;
    for (int i = 0; i < 90; ++i) {
        Step();
        fastest = std::max(fastest, physics->Velocity.y);
        top = std::max(top, LowestContourY());
    }
    // LaunchSpeed, give or take the frame of gravity it is read after.
    EXPECT_NEAR(fastest, squasher->LaunchSpeed, 1600 * kDt + 1);
    EXPECT_GT(top, Block().max.y + Squasher::kLaunchLift + 100) << "a launch throws it well clear";
}

TEST_F(SquasherTest, PauseHoldsItAndResetPutsItBackShaking) {
    Place("squasher_down", {1500, 100, 0});
    auto* pause = engine->GetScene().CreateObject("Pause")->AddComponent<MovementPause>();
    ASSERT_GT(FramesUntilState(State::SLAM, 200), 0);
    Frames(5);
    pause->SetPauseMovement(true);
    const Bounds held = Block();
    Frames(30);
    EXPECT_EQ(Block().min.y, held.min.y);
    pause->SetPauseMovement(false);
    Frames(2);
    EXPECT_LT(Block().min.y, held.min.y);

    squasher->Reset();
    EXPECT_EQ(squasher->CurrentState(), State::VIBRATE);
    EXPECT_EQ(Block().min.y, 400);
}

}  // namespace
}  // namespace sq::testing
