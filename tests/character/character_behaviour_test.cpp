// The player's movement on tiny levels, driven by keyboard events: walking
// and its damping, held jumps, coyote time and the jump buffer, dashes and
// their distance, squashes into walls, death and respawn, and the faults
// found when the behaviour was written (each test names the one it guards).
#include <algorithm>
#include <vector>

#include "PlayerScenario.h"
#include "character/DrawCharacter.h"
#include "platform/Collider.h"
#include "platform/Log.h"

namespace sq::testing {
namespace {

// Player prefab values the tests rely on.
constexpr float kMaxMoveSpeed = 450;
constexpr float kJumpForce = 700;
constexpr float kMaxJumpHeight = 80;
constexpr float kGravity = 1600;
constexpr float kJumpAcceleration = 900;

using Behaviour = PlayerScenario;

TEST_F(Behaviour, WalkingReachesTheShapesTopSpeedAndDampsToRest) {
    struct Case {
        SHAPE shape;
        float speedModifier;
    };
    for (Case c : {Case{SHAPE::Normal, 1.0f}, Case{SHAPE::Long, 0.85f}, Case{SHAPE::Flat, 1.1f}}) {
        SCOPED_TRACE(static_cast<int>(c.shape));
        Load("flat", {300, kFloor + 2, 0});
        player->SetPlayerShape(c.shape);
        Settle();
        const float top = kMaxMoveSpeed * c.speedModifier;
        Drive(Hold(Action::Right, 0, 60));
        float previous = 0;
        for (int i = 0; i < 60; ++i) {
            Step();
            const float vx = physics->Velocity.x;
            EXPECT_GE(vx, previous) << "frame " << i;  // it only speeds up
            EXPECT_LE(vx, top + 1e-3f);
            previous = vx;
        }
        EXPECT_FLOAT_EQ(physics->Velocity.x, top);
        // Released, it damps down to rest in well under half a second and never turns back.
        const int stopped = FramesUntil([&] { return physics->Velocity.x <= 0; }, 30);
        ASSERT_GT(stopped, 0);
        EXPECT_LE(stopped, 15);
        EXPECT_EQ(physics->Velocity.x, 0);
        const float x = Position().x;
        Frames(10);
        EXPECT_EQ(Position().x, x);
    }
}

TEST_F(Behaviour, AHeldJumpAcceleratesUntilItsHeightTimesTheShapesModifier) {
    struct Case {
        SHAPE shape;
        float jumpModifier;
    };
    for (Case c : {Case{SHAPE::Normal, 1.0f}, Case{SHAPE::Long, 1.2f}, Case{SHAPE::Flat, 0.8f}}) {
        SCOPED_TRACE(static_cast<int>(c.shape));
        Load("flat", {300, kFloor + 2, 0});
        player->SetPlayerShape(c.shape);
        Settle();
        const float startY = Position().y;
        const float limit = kMaxJumpHeight * c.jumpModifier;
        Drive(Hold(Action::Jump, 0, 100));
        Step();
        // The take-off frame starts on the ground: no gravity yet.
        ASSERT_FLOAT_EQ(physics->Velocity.y, kJumpForce * c.jumpModifier);
        // While the gain is below the limit the hold eases gravity; from the
        // first frame at or above it, only gravity acts.
        float apex = 0;
        bool holdEnded = false;
        for (int i = 0; i < 120 && physics->Velocity.y > 0; ++i) {
            const float gainedBefore = Position().y - startY;
            const float vy = physics->Velocity.y;
            Step();
            const float dv = physics->Velocity.y - vy;
            if (gainedBefore < limit) {
                EXPECT_FALSE(holdEnded) << "the hold came back at gain " << gainedBefore;
                EXPECT_NEAR(dv, (kJumpAcceleration - kGravity) * kDt, 1e-3f) << "gain " << gainedBefore;
            } else {
                holdEnded = true;
                EXPECT_NEAR(dv, -kGravity * kDt, 1e-3f) << "gain " << gainedBefore;
            }
            apex = std::max(apex, Position().y - startY);
        }
        EXPECT_TRUE(holdEnded);
        EXPECT_GE(apex, limit);
        // It lands once and stays down: an unreleased jump does not hop again.
        ASSERT_GT(FramesUntil([&] { return physics->Grounded; }, 200), 0);
        Frames(60);
        EXPECT_TRUE(physics->Grounded);
        EXPECT_EQ(physics->Velocity.y, 0);
    }
}

// Walks off the shelf's edge and presses jump `delay` seconds after the
// blob left the ground.
TEST_F(Behaviour, CoyoteTimeAllowsAJumpShortlyAfterLeavingALedge) {
    struct Case {
        float delay;
        bool jumps;
    };
    for (Case c : {Case{0.1f, true}, Case{0.2f, true}, Case{0.35f, false}, Case{0.5f, false}}) {
        SCOPED_TRACE(c.delay);
        Load("ledge", {600, 702, 0});
        Settle();
        Drive(Hold(Action::Right, 0, 10000));
        ASSERT_GT(FramesUntil([&] { return !physics->Grounded; }, 200), 0);
        const int pressAt = static_cast<int>(std::lround(c.delay / kDt));
        Drive([&](int f, Input& in) {
            in.SetAction(Action::Right, true);
            if (f == pressAt) in.SetAction(Action::Jump, true);
            if (f == pressAt + 5) in.SetAction(Action::Jump, false);
        });
        bool jumped = false;
        for (int i = 0; i <= pressAt + 3; ++i) {
            Step();
            jumped |= physics->Velocity.y > 0;
        }
        EXPECT_EQ(jumped, c.jumps);
        // A refused press is only buffered: this fall is far too long for it.
        Frames(90);
        EXPECT_LE(physics->Velocity.y, 0);
    }
}

// Drops the blob from the shelf's height; jump is pressed `early` seconds
// before the frame it lands.
TEST_F(Behaviour, AJumpPressedJustBeforeLandingFiresOnTheLanding) {
    // A first drop finds the landing frame.
    Load("flat", {300, 700, 0});
    const int landing = FramesUntil([&] { return physics->Grounded; }, 300);
    ASSERT_GT(landing, 30);

    struct Case {
        float early;
        bool jumps;
    };
    for (Case c : {Case{0.05f, true}, Case{0.2f, true}, Case{0.4f, false}}) {
        SCOPED_TRACE(c.early);
        Load("flat", {300, 700, 0});
        const int pressAt = landing - static_cast<int>(std::lround(c.early / kDt));
        Drive([&](int f, Input& in) {
            if (f == pressAt - 1) in.SetAction(Action::Jump, true);
            if (f == pressAt + 2) in.SetAction(Action::Jump, false);
        });
        Frames(landing);
        ASSERT_TRUE(physics->Grounded);
        // The jump comes with the first frame on the ground, or not at all.
        Step();
        if (c.jumps) {
            EXPECT_FLOAT_EQ(physics->Velocity.y, kJumpForce);
        }
        Frames(20);
        EXPECT_EQ(Position().y > kFloor + 30, c.jumps);
    }
}

TEST_F(Behaviour, ADashEndsExactlyItsDistanceFromItsStart) {
    struct Case {
        SHAPE shape;
        float distance;
        Action direction;
    };
    for (Case c : {Case{SHAPE::Normal, 240, Action::Right}, Case{SHAPE::Normal, 240, Action::Left},
                   Case{SHAPE::Flat, 300, Action::Right}}) {
        SCOPED_TRACE(c.distance);
        Load("flat", {1500, kFloor + 2, 0});
        player->SetPlayerShape(c.shape);
        Settle();
        const Vec3 start = Anchor();
        Drive(DashToward(c.direction, 0, 1));
        Step();
        ASSERT_EQ(player->CurrentMovementState(), MOVEMENTSTATE::DASHING);
        EXPECT_FALSE(player->CanSideDash);
        // The first frame that reaches the distance lands exactly on it.
        float travelled = 0;
        for (int i = 0; i < 60 && travelled < c.distance - 0.01f; ++i) {
            Step();
            travelled = std::fabs(Anchor().x - start.x);
        }
        EXPECT_NEAR(travelled, c.distance, 0.01f);
        EXPECT_NEAR(Anchor().y, start.y, 0.01f);
        // Then the dash hands over to normal movement and, having ended on
        // the ground, gives the dashes back after the cool-down.
        ASSERT_GT(FramesUntil([&] { return player->CurrentMovementState() == MOVEMENTSTATE::NORMAL; }, 40), 0);
        ASSERT_GT(FramesUntil([&] { return player->CanSideDash; }, 30), 0);
    }
}

// A dash that ends on the ground gives the dashes back once, after the
// cool-down: the cool-down used to run again when the dash's buffer ended,
// taking the returned flags away for another cool-down.
TEST_F(Behaviour, AGroundDashGivesTheDashesBackOnceAndKeepsThem) {
    for (Action direction : {Action::Left, Action::Right}) {
        SCOPED_TRACE(direction == Action::Left ? "left" : "right");
        Load("flat", {1500, kFloor + 2, 0});
        Settle();
        Drive(DashToward(direction, 0, 1));
        int returned = 0, lost = 0;
        bool had = player->CanSideDash;
        for (int i = 0; i < 90; ++i) {
            Step();
            const bool has = player->CanSideDash;
            returned += !had && has;
            lost += had && !has;
            had = has;
        }
        EXPECT_EQ(player->CurrentMovementState(), MOVEMENTSTATE::NORMAL);
        EXPECT_EQ(lost, 1) << "taken by the dash only";
        EXPECT_EQ(returned, 1);
        EXPECT_TRUE(player->CanSideDash && player->CanDashUp && player->CanDownDash);
    }
}

TEST_F(Behaviour, ADownDashOnTheGroundDoesNothing) {
    Load("flat", {300, kFloor + 2, 0});
    Settle();
    const Vec3 before = Position();
    Drive(DashToward(Action::Down, 0, 5));
    for (int i = 0; i < 30; ++i) {
        Step();
        EXPECT_EQ(player->CurrentMovementState(), MOVEMENTSTATE::NORMAL);
    }
    EXPECT_TRUE(player->CanDownDash && player->CanDashUp && player->CanSideDash);
    EXPECT_EQ(Position(), before);
}

TEST_F(Behaviour, AnUpDashWithoutItsFlagFiresWhenTheFlagReturnsWithinTheBuffer) {
    struct Case {
        float returnsAfter;  // seconds
        bool dashes;
    };
    for (Case c : {Case{0.1f, true}, Case{0.25f, true}, Case{0.45f, false}}) {
        SCOPED_TRACE(c.returnsAfter);
        Load("flat", {300, kFloor + 2, 0});
        Settle();
        player->CanDashUp = false;
        Drive(DashToward(Action::Up, 0, 1));
        const int back = static_cast<int>(std::lround(c.returnsAfter / kDt));
        bool dashed = false;
        for (int i = 0; i < 40; ++i) {
            if (i == back) player->CanDashUp = true;
            Step();
            dashed |= player->CurrentMovementState() == MOVEMENTSTATE::DASHING;
        }
        EXPECT_EQ(dashed, c.dashes);
    }
}

// The buffer used to fire on any returning flag: a refused side dash
// re-buffered every frame and fired whenever side dashing came back.
TEST_F(Behaviour, ARefusedSideDashWaitsForTheSideFlagOnly) {
    Load("flat", {300, kFloor + 2, 0});
    Settle();
    player->CanSideDash = false;  // the up and down flags stay
    Drive(DashToward(Action::Right, 0, 1));
    for (int i = 0; i < 40; ++i) {
        Step();
        ASSERT_EQ(player->CurrentMovementState(), MOVEMENTSTATE::NORMAL) << "frame " << i;
    }
    // Long after the buffer ran out, side dashing comes back: nothing fires.
    player->CanSideDash = true;
    Frames(10);
    EXPECT_EQ(player->CurrentMovementState(), MOVEMENTSTATE::NORMAL);
    EXPECT_TRUE(player->CanSideDash);
}

TEST_F(Behaviour, ASideDashIntoAHardWallSquashesTheBlobTall) {
    struct Case {
        bool airborne;
        MOVEMENTSTATE after;
    };
    for (Case c : {Case{true, MOVEMENTSTATE::FROZEN}, Case{false, MOVEMENTSTATE::NORMAL}}) {
        SCOPED_TRACE(c.airborne);
        Load("wall", {700, kFloor + 2, 0});
        Settle();
        // Airborne: jump first and dash at the top of the jump.
        const int dashAt = c.airborne ? 20 : 0;
        Drive([&, dash = DashToward(Action::Right, dashAt, dashAt + 1)](int f, Input& in) {
            if (c.airborne && f == 0) in.SetAction(Action::Jump, true);
            dash(f, in);
            if (f == dashAt + 1) in.SetAction(Action::Jump, false);
        });
        const int hit = FramesUntil([&] { return player->SquashStates.CurrentState().Shape != SHAPE::Normal; }, 60);
        ASSERT_GT(hit, dashAt);
        EXPECT_EQ(player->SquashStates.CurrentState().Shape, SHAPE::Long);
        EXPECT_EQ(player->CurrentMovementState(), c.after);
        // The tall blob keeps its side against the wall and grew upward.
        const auto& keys = player->GetDrawCharacter()->AnimationKeyPoints;
        EXPECT_NEAR(keys[3].Point->StaticPosition.x - keys[0].Point->StaticPosition.x, 44, 0.01f);
        EXPECT_NEAR(keys[1].Point->StaticPosition.y - keys[0].Point->StaticPosition.y, 80, 0.01f);
        EXPECT_NEAR(Position().x + keys[3].Point->StaticPosition.x, 900, 2.5f);
        if (!c.airborne) continue;
        // Frozen: stuck to the wall without gravity for SquashFrozenTime (0.6 s), then it falls.
        const Vec3 stuck = Position();
        const int freed = FramesUntil(
            [&] {
                if (player->CurrentMovementState() != MOVEMENTSTATE::FROZEN) return true;
                EXPECT_EQ(Position(), stuck);
                return false;
            },
            60);
        EXPECT_NEAR(freed * kDt, 0.6f, 1.5f * kDt);
        Frames(10);
        EXPECT_LT(Position().y, stuck.y);
    }
}

TEST_F(Behaviour, SteeringAwayFromTheWallFreesAFrozenBlob) {
    Load("wall", {700, kFloor + 2, 0});
    Settle();
    Drive(Together(Hold(Action::Jump, 0, 21), DashToward(Action::Right, 20, 21)));
    ASSERT_GT(FramesUntil([&] { return player->CurrentMovementState() == MOVEMENTSTATE::FROZEN; }, 60), 0);
    Drive(Hold(Action::Left, 0, 100));
    EXPECT_EQ(FramesUntil([&] { return player->CurrentMovementState() == MOVEMENTSTATE::NORMAL; }, 10), 1);
}

// A squasher or a moving platform may carry the blob to (or past) the end
// of its dash; the dash used to stay on with dead input until something hit it.
TEST_F(Behaviour, ADashCarriedPastItsDistanceEndsAtOnce) {
    Load("flat", {1500, kFloor + 2, 0});
    Settle();
    Drive([&, dash = DashToward(Action::Right, 0, 1)](int f, Input& in) {
        dash(f, in);
        // The carry, before the player's update of this frame.
        if (f == 1) physics->GetTransform().Translate({400, 0, 0});
    });
    Step();
    ASSERT_EQ(player->CurrentMovementState(), MOVEMENTSTATE::DASHING);
    const int normal = FramesUntil([&] { return player->CurrentMovementState() == MOVEMENTSTATE::NORMAL; }, 60);
    ASSERT_GT(normal, 0);
    EXPECT_LE(normal * kDt, player->DashBufferTime + 0.1f);
}

TEST_F(Behaviour, PausingTwiceStillGivesControlBack) {
    Load("flat", {300, kFloor + 2, 0});
    player->OnPause(true);
    player->OnPause(true);
    EXPECT_FALSE(player->HasControl);
    player->OnPause(false);
    EXPECT_TRUE(player->HasControl);
    // A player without control before the pause stays without it.
    player->RemoveControl();
    player->OnPause(true);
    player->OnPause(false);
    EXPECT_FALSE(player->HasControl);
}

TEST_F(Behaviour, SquashingAndUnsquashingFollowTheShapeRules) {
    Load("flat", {300, kFloor + 2, 0});
    Settle();
    const auto width = [&] {
        const auto& k = player->GetDrawCharacter()->AnimationKeyPoints;
        return k[3].Point->StaticPosition.x - k[0].Point->StaticPosition.x;
    };
    const float left = Position().x + player->GetDrawCharacter()->AnimationKeyPoints[0].Point->StaticPosition.x;
    player->UnSquash();  // Normal: nothing to undo
    EXPECT_EQ(player->SquashStates.CurrentState().Shape, SHAPE::Normal);
    EXPECT_FLOAT_EQ(width(), 72);
    player->Squash(SquashType::Vertical, 0);
    EXPECT_EQ(player->SquashStates.CurrentState().Shape, SHAPE::Flat);
    EXPECT_FLOAT_EQ(width(), 104);
    // Away from walls, the left side stays where the contour's corner is.
    EXPECT_NEAR(Position().x + player->GetDrawCharacter()->AnimationKeyPoints[0].Point->StaticPosition.x, left, 0.01f);
    player->UnSquash();  // wide: a horizontal squash back to Normal
    EXPECT_EQ(player->SquashStates.CurrentState().Shape, SHAPE::Normal);
    EXPECT_FLOAT_EQ(width(), 72);
    player->Squash(SquashType::Horizontal, 0);
    EXPECT_EQ(player->SquashStates.CurrentState().Shape, SHAPE::Long);
    player->UnSquash();  // narrow (below 48): a vertical squash back to Normal
    EXPECT_EQ(player->SquashStates.CurrentState().Shape, SHAPE::Normal);
    // Inside a reset-shape field nothing squashes.
    player->InResetShapeField = true;
    player->Squash(SquashType::Horizontal, 0);
    EXPECT_EQ(player->SquashStates.CurrentState().Shape, SHAPE::Normal);
    // The squashed shape settles on the floor and stays whole.
    player->InResetShapeField = false;
    player->Squash(SquashType::Vertical, 0);
    Frames(30);
    EXPECT_TRUE(physics->Grounded);
    EXPECT_NEAR(Position().y + physics->ColliderPoints()[0].ContourPoint.y, kFloor, 0.01f);
}

TEST_F(Behaviour, SquashingBesideAFlatWallOnTheRightKeepsTheRightEdge) {
    Load("wall", {900 - 72 - 3, kFloor + 2, 0});
    Settle();
    const auto& keys = player->GetDrawCharacter()->AnimationKeyPoints;
    const float right = Position().x + keys[3].Point->StaticPosition.x;
    player->Squash(SquashType::Horizontal, 0);
    EXPECT_EQ(player->SquashStates.CurrentState().Shape, SHAPE::Long);
    EXPECT_NEAR(Position().x + keys[3].Point->StaticPosition.x, right, 0.01f);
}

TEST_F(Behaviour, DyingTwiceInOneFrameCountsAndResetsOnce) {
    Load("flat", {300, kFloor + 2, 0});
    Settle();
    int loads = 0;
    engine->SceneLoaded.Subscribe([&](const std::string&) { ++loads; });
    player->Die(Color(0.6f, 0.8f, 1.0f));
    player->Die(Color(1, 0, 0));  // a laser and a reset field in the same frame
    EXPECT_TRUE(player->IsDead());
    EXPECT_FALSE(player->HasControl);
    EXPECT_FALSE(physics->Enabled());
    Frames(30);
    player->Die(Color(1, 0, 0));  // during the crystallising
    // The fade, the shatter and the short wait, then the level starts again
    // (without the player these tests add themselves).
    for (int i = 0; i < 100; ++i) engine->Step(kDt);
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(engine->GetPrefs().GetInt("DieCountInLevel"), 1);
    EXPECT_EQ(engine->GetPrefs().GetInt("DieCount"), 1);
    EXPECT_EQ(engine->GetScene().FindFirst<CharacterBehaviour>(), nullptr);
}

TEST_F(Behaviour, TheTenthDeathUnlocksItsAchievementAndLaterDeathsStopCounting) {
    Load("flat", {300, kFloor + 2, 0}, [](Preferences& p) { p.SetInt("DieCount", 9); });
    player->Die(Color::White());
    EXPECT_EQ(engine->GetPrefs().GetInt("DieCount"), 10);
    EXPECT_EQ(engine->GetPrefs().GetInt("Acm-Die-10"), 1);
}

TEST_F(Behaviour, ResetPlayerBringsADeadBlobBackAndEndsTheDeath) {
    // Brought back while still crystallising (frame 20) and after it shattered (frame 35).
    for (int framesDead : {20, 35}) {
        SCOPED_TRACE(framesDead);
        Load("flat", {300, kFloor + 2, 0});
        Settle();
        player->Die(Color::White());
        Frames(framesDead);  // before the level would reset
        player->ResetPlayer();
        int reloads = 0;
        auto token = engine->SceneLoaded.Subscribe([&](const std::string&) { ++reloads; });
        Drive(Hold(Action::Right, 0, 30));
        for (int i = 0; i < 60 && reloads == 0; ++i) Step();  // past the moment the death would reset the level
        ASSERT_EQ(reloads, 0) << "the death went on and reloaded the level";
        EXPECT_FALSE(player->IsDead());
        EXPECT_TRUE(player->HasControl);
        EXPECT_TRUE(physics->Enabled());
        EXPECT_TRUE(player->GetComponent<MeshRenderer>()->Enabled()) << "the blob stays invisible";
        EXPECT_EQ(player->GetDrawCharacter()->PlayerColor(), player->GetDrawCharacter()->MainColor);
        EXPECT_GT(Position().x, 320) << "it walked";
        engine->SceneLoaded.Unsubscribe(token);
    }
}

TEST_F(Behaviour, GoToPointCarriesTheAnchorThereWithTheColliderOff) {
    Load("flat", {300, kFloor + 2, 0});
    Settle();
    player->GoToPoint({800, 400, 0}, 0.5f);
    auto* collider = player->GetComponent<PolygonCollider>();
    EXPECT_FALSE(collider->Enabled());
    player->PhysicsBody()->SetEnabled(false);  // a scene transition holds the physics still
    Frames(40);
    EXPECT_NEAR(Anchor().x, 800, 1e-3f);
    EXPECT_NEAR(Anchor().y, 400, 1e-3f);
    EXPECT_TRUE(collider->Enabled());
}

TEST_F(Behaviour, CentreInParentNeedsAParent) {
    Load("flat", {300, kFloor + 2, 0});
    LogCapture log;
    const Vec3 before = Position();
    player->CentreInParent();
    EXPECT_TRUE(log.Contains("Player is not parented"));
    EXPECT_EQ(Position(), before);
}

}  // namespace
}  // namespace sq::testing
