// Air vents: a vent lifts the blob standing in it; one that takes gravity
// away holds it up; switched off (by the switch beside it, or directly) it
// lets the blob fall; a sideways vent pushes a walking blob along; the
// stream's speed and life follow the vent's settings; a reset restores it.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "character/EventColliderTriggerUtility.h"
#include "core/IResetable.h"
#include "mechanisms/AirPlatform.h"
#include "mechanisms/MechanismScenario.h"
#include "platform/ParticleSystem.h"

namespace sq::testing {
namespace {

class AirVentTest : public MechanismScenario {
protected:
    AirPlatform* Vent(const char* name) {
        auto* vent = Find<AirPlatform>(name);
        EXPECT_NE(vent, nullptr) << name;
        return vent;
    }
    float Bottom() const { return LowestContourY(); }
};

TEST_F(AirVentTest, AVentLiftsTheBlobOffTheFloorAndGravityBringsItBackAtTheTop) {
    LoadLevel("air_vents", {200, 100, 0});
    Settle();
    AirPlatform* vent = Vent("Lift Vent");
    ASSERT_TRUE(vent->IsOn());
    // Jump into the vent: in the air it is pushed up, well above a jump's height.
    player->SetPosition({500, 100, 0});
    Drive(Hold(Action::Jump, 1, 10));
    float highest = 0;
    for (int i = 0; i < 180; ++i) {
        Step();
        highest = std::max(highest, Bottom());
        // The jump's own start is faster; what the vent adds is capped.
        if (i > 15) {
            EXPECT_LE(physics->Velocity.y, vent->MaxSpeedInArea + 1) << "frame " << i;
        }
    }
    EXPECT_GT(highest, 400) << "a jump alone reaches about 300";
    // The vent still blows but gravity takes over above it: the blob never leaves far above.
    EXPECT_LT(highest, 600 + 200);
}

TEST_F(AirVentTest, AVentWithoutGravityHoldsTheBlobUpUntilItsSwitchTurnsItOff) {
    LoadLevel("air_vents", {1100, 100, 0});
    Settle();
    AirPlatform* vent = Vent("Float Vent");
    player->SetPosition({1300, 100, 0});
    Drive(Hold(Action::Jump, 1, 10));
    Frames(120);
    // Held inside: gravity off while in the vent, never back on the floor.
    float lowest = 1e9f;
    for (int i = 0; i < 180; ++i) {
        Step();
        lowest = std::min(lowest, Bottom());
    }
    EXPECT_GT(lowest, 200) << "the blob fell back to the floor inside a vent without gravity";
    EXPECT_FALSE(physics->Grounded);

    // The switch by the vent turns it off: the blob falls and stands on the floor.
    auto* lever = Find<EventColliderTriggerUtility>("Vent Switch");
    ASSERT_NE(lever, nullptr);
    vent->ReceiveMessage("TurnOnOff");
    EXPECT_FALSE(vent->IsOn());
    const int landed = FramesUntil([&] { return physics->Grounded; }, 240);
    ASSERT_GT(landed, 0) << "the blob never fell once the vent was off";
    EXPECT_NEAR(Bottom(), kFloor, 3);
    EXPECT_TRUE(physics->ApplyGravity);
    // Off, the vent neither lifts a jump nor draws a stream.
    Frames(60);
    EXPECT_FALSE(vent->Stream()->Emitting());
    EXPECT_EQ(vent->Stream()->ParticleCount(), 0);
}

TEST_F(AirVentTest, TheSwitchBesideTheVentTogglesItWhenTheBlobWalksIn) {
    LoadLevel("air_vents", {1550, 100, 0});
    Settle();
    AirPlatform* vent = Vent("Float Vent");
    auto* lever = Find<EventColliderTriggerUtility>("Vent Switch");
    ASSERT_TRUE(vent->IsOn());
    Drive(Hold(Action::Right, 0, 40));
    ASSERT_GT(FramesUntil([&] { return lever->TimesFired() > 0; }, 60), 0) << "the blob never reached the switch";
    EXPECT_FALSE(vent->IsOn());
    // Back out and in again: on again.
    Drive(Together(Together(Hold(Action::Right, -1, 0), Hold(Action::Left, 0, 40)), Hold(Action::Right, 60, 130)));
    Frames(160);
    EXPECT_EQ(lever->TimesFired(), 2);
    EXPECT_TRUE(vent->IsOn());
}

TEST_F(AirVentTest, ASideVentPushesTheBlobAlongItsBlowOnceSwitchedOn) {
    LoadLevel("air_vents", {200, 100, 0});
    AirPlatform* vent = Vent("Side Vent");
    ASSERT_FALSE(vent->IsOn());
    // Dropped into the switched-off vent it only falls.
    player->SetPosition({700, 950, 0});
    Frames(3);
    EXPECT_NEAR(physics->Velocity.x, 0, 1e-3f);
    // On: pushed left (along -x), capped by the vent's top speed.
    player->SetPosition({800, 1000, 0});
    physics->Velocity = {};
    vent->TurnOn();
    Frames(12);
    EXPECT_LT(physics->Velocity.x, -100);
    EXPECT_GE(physics->Velocity.x, -vent->MaxSpeedInArea - 1);
}

TEST_F(AirVentTest, TheStreamFollowsTheVentsSettingsAndAResetRestoresIt) {
    LoadLevel("air_vents", {200, 100, 0});
    Frames(2);
    AirPlatform* up = Vent("Lift Vent");
    // Max push 75 x modifier 5: particles at 375 units/s crossing 500 units.
    EXPECT_FLOAT_EQ(up->ParticleSpeed(), 375);
    EXPECT_NEAR(up->ParticleLifetime(), 500.0f / 375, 1e-5f);
    Frames(60);
    ASSERT_GT(up->Stream()->ParticleCount(), 5);
    for (const ParticleSystem::Particle& p : up->Stream()->Particles()) {
        EXPECT_NEAR(p.velocity.x, 0, 0.5f);
        EXPECT_NEAR(p.velocity.y, 375, 20) << "particles flow along the blow";
    }
    // Off and on twice: one stream, on.
    up->TurnOnOff();
    up->TurnOnOff();
    EXPECT_TRUE(up->IsOn());
    int streams = 0;
    for (Object* child : up->GetObject().Children()) streams += child->GetComponent<ParticleSystem>() != nullptr;
    EXPECT_EQ(streams, 1);
    // The side vent, switched on, goes back to off with the puzzle.
    AirPlatform* side = Vent("Side Vent");
    side->TurnOn();
    up->TurnOff();
    std::vector<IResetable*> pieces;
    engine->GetScene().FindAll<IResetable>(pieces);
    for (IResetable* piece : pieces) piece->Reset();
    EXPECT_FALSE(side->IsOn());
    EXPECT_TRUE(up->IsOn());
}

}  // namespace
}  // namespace sq::testing
