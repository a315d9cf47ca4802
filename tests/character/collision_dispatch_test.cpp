// What contacts mean for the blob: landings give the dashes back, head
// bumps end jumps, one-way platforms carry it only from above, and the
// dispatch picks its reaction by the platform's kind.
#include "PlayerScenario.h"
#include "character/CharacterCollisionManager.h"
#include "core/ICollision.h"
#include "mechanisms/Platform.h"
#include "platform/Collider.h"

namespace sq::testing {
namespace {

using Dispatch = PlayerScenario;

TEST_F(Dispatch, LandingStopsTheFallAndGivesTheDashesBack) {
    struct Case {
        bool dashingDown;
        bool flagsAtOnce;  // a dash landing waits for the cool-down
    };
    for (Case c : {Case{false, true}, Case{true, false}}) {
        SCOPED_TRACE(c.dashingDown);
        // A dash that slams into the floor flattens the blob and holds it
        // there for the freeze; a fall just lands.
        const MOVEMENTSTATE landedState = c.dashingDown ? MOVEMENTSTATE::FROZEN : MOVEMENTSTATE::NORMAL;
        Load("flat", {300, 500, 0});
        Frames(2);
        player->DeactivateDashStates();
        player->CanDownDash = c.dashingDown;
        if (c.dashingDown) Drive(DashToward(Action::Down, 0, 1));
        const int landed = FramesUntil([&] { return physics->Grounded; }, 120);
        ASSERT_GT(landed, 0);
        EXPECT_EQ(physics->Velocity.y, 0);
        EXPECT_NEAR(Position().y, kFloor, 0.01f);
        EXPECT_EQ(player->CurrentMovementState(), landedState);
        EXPECT_EQ(player->CanSideDash && player->CanDashUp && player->CanDownDash, c.flagsAtOnce);
        Frames(static_cast<int>(player->DashCooldownTime / kDt) + 2);
        EXPECT_TRUE(player->CanSideDash && player->CanDashUp && player->CanDownDash);
    }
}

TEST_F(Dispatch, AVerticalDashIntoTheFloorFlattensTheBlob) {
    Load("flat", {300, 500, 0});
    Frames(2);
    Drive(DashToward(Action::Down, 0, 1));
    ASSERT_GT(FramesUntil([&] { return physics->Grounded; }, 120), 0);
    EXPECT_EQ(player->SquashStates.CurrentState().Shape, SHAPE::Flat);
    // It hit while airborne, so it freezes flat on the floor, then moves on.
    EXPECT_EQ(player->CurrentMovementState(), MOVEMENTSTATE::FROZEN);
    const int freed = FramesUntil([&] { return player->CurrentMovementState() == MOVEMENTSTATE::NORMAL; }, 60);
    EXPECT_NEAR(freed * kDt, player->SquashFrozenTime, 1.5f * kDt);
    EXPECT_TRUE(physics->Grounded);
    EXPECT_EQ(player->SquashStates.CurrentState().Shape, SHAPE::Flat);
}

TEST_F(Dispatch, AHeadBumpEndsTheJumpAndThumpsAtMostOncePerCoolDown) {
    Load("ceiling", {600, kFloor + 2, 0});
    Settle();
    Drive(Hold(Action::Jump, 0, 40));
    const int bumped = FramesUntil([&] { return physics->Velocity.y <= 0; }, 30);
    ASSERT_GT(bumped, 0);
    auto* dispatch = player->GetComponent<CharacterCollisionManager>();
    // The top of the blob met the ceiling's underside.
    const int topInterior = physics->Ring().TopLeft() + 1;
    EXPECT_NEAR(Position().y + physics->ColliderPoints()[topInterior].ContourPoint.y, 260, 0.01f);
    EXPECT_TRUE(input->HasJumped);
    EXPECT_FALSE(input->CanHoldJump);
    EXPECT_TRUE(dispatch->impactSoundCD);
    // The cool-down lasts 0.4 s.
    const int cooled = FramesUntil([&] { return !dispatch->impactSoundCD; }, 60);
    EXPECT_NEAR(cooled * kDt, 0.4f, 1.5f * kDt);
    ASSERT_GT(FramesUntil([&] { return physics->Grounded; }, 120), 0);
}

TEST_F(Dispatch, AOneWayPlatformCarriesTheBlobOnlyFromAbove) {
    Load("oneway", {500, kFloor + 2, 0});
    Settle();
    // Jump up through it: it neither stops the rise nor bumps the head.
    Drive(Hold(Action::Jump, 0, 60));
    float top = 0;
    for (int i = 0; i < 60; ++i) {
        Step();
        top = std::max(top, Position().y);
    }
    EXPECT_GT(top, 220);
    EXPECT_FALSE(player->GetComponent<CharacterCollisionManager>()->impactSoundCD);
    // Falling back, it lands on the platform.
    Settle();
    EXPECT_NEAR(Position().y + physics->ColliderPoints()[physics->Ring().BottomRight() + 1].ContourPoint.y, 220, 0.01f);
}

TEST_F(Dispatch, ALandingOnAOneWayPlatformEndsADownDash) {
    Load("oneway", {500, 500, 0});
    Frames(2);
    Drive(DashToward(Action::Down, 0, 1));
    Step();
    ASSERT_EQ(player->CurrentMovementState(), MOVEMENTSTATE::DASHING);
    ASSERT_GT(FramesUntil([&] { return physics->Grounded; }, 60), 0);
    EXPECT_EQ(player->CurrentMovementState(), MOVEMENTSTATE::NORMAL);
    EXPECT_NEAR(Position().y, 220, 0.01f);
    // One-way platforms never squash.
    EXPECT_EQ(player->SquashStates.CurrentState().Shape, SHAPE::Normal);
}

// Contacts by kind, fed to the dispatch as the physics would raise them,
// with the blob dashing right into a wall of that kind.
class WallKind : public Component, public ICollision {
public:
    COLLISIONTYPE type = COLLISIONTYPE::PLATFORM;
    COLLISIONTYPE GetCollisionType() const override { return type; }
};

TEST_F(Dispatch, EachKindOfPlatformGetsItsOwnReaction) {
    struct Case {
        const char* name;
        PlatformType platform;
        COLLISIONTYPE collision;  // PLATFORM: the Platform answers; others: a component of that type
        MOVEMENTSTATE after;
        SHAPE shape;
        float speedKept;  // share of the horizontal dash speed left
    };
    const Case cases[] = {
        {"hard", PlatformType::HARD, COLLISIONTYPE::PLATFORM, MOVEMENTSTATE::FROZEN, SHAPE::Long, 0},
        {"non-squash", PlatformType::NONSQUASH, COLLISIONTYPE::PLATFORM, MOVEMENTSTATE::NORMAL, SHAPE::Normal, 0},
        {"breakable", PlatformType::BREAKABLE, COLLISIONTYPE::PLATFORM, MOVEMENTSTATE::DASHING, SHAPE::Normal, 0.8f},
        {"deform", PlatformType::DEFORM, COLLISIONTYPE::PLATFORM, MOVEMENTSTATE::NORMAL, SHAPE::Normal, 0},
        {"fluid", PlatformType::FLUID, COLLISIONTYPE::PLATFORM, MOVEMENTSTATE::DASHING, SHAPE::Normal, 1},
        {"crystal door", PlatformType::UNKNOWN, COLLISIONTYPE::CRYSTAL_DOOR, MOVEMENTSTATE::NORMAL, SHAPE::Normal, 0},
        {"collectible", PlatformType::UNKNOWN, COLLISIONTYPE::COLLECTIBLE, MOVEMENTSTATE::DASHING, SHAPE::Normal, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Load("flat", {300, 500, 0});
        Frames(2);
        // A wall right of the blob, of the case's kind.
        Object* wall = engine->GetScene().CreateObject("Wall");
        wall->SetLayer(Layers::NameToLayer("Platform"));
        wall->GetTransform().SetPosition({Position().x + 72, 0, 0});
        auto* box = wall->AddComponent<BoxCollider>();
        box->SetSize({40, 2000});
        box->SetOffset({20, 1000});
        if (c.collision == COLLISIONTYPE::PLATFORM) wall->AddComponent<Platform>()->Type = c.platform;
        else wall->AddComponent<WallKind>()->type = c.collision;
        player->DashVelocity = {1500, 0, 0};
        player->DashDistance = 240;
        player->ChangeMovementState(MOVEMENTSTATE::DASHING);
        physics->Velocity = {1500, 0, 0};
        input->PlayerHMoveSpeed = 1500;
        auto* dispatch = player->GetComponent<CharacterCollisionManager>();
        dispatch->EnterCollision(box, false, RayHit{box, {Position().x + 72, 520}, {-1, 0}, 0, 0});
        EXPECT_EQ(player->CurrentMovementState(), c.after);
        EXPECT_EQ(player->SquashStates.CurrentState().Shape, c.shape);
        if (c.after != MOVEMENTSTATE::FROZEN) {
            EXPECT_FLOAT_EQ(physics->Velocity.x, 1500 * c.speedKept);
        }
    }
}

}  // namespace
}  // namespace sq::testing
