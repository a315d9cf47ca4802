// Breakable platforms, critters and the dash critter on fixture levels:
// a brittle wall breaks only for the right shape and a dash along the
// contact, any other touch shudders and crumbles it once; breaking is
// saved at once and kept on the next visit, and a respawn makes it whole.
// Critters burst when dashed through (not walked through), are counted by
// the record and hidden on the next visit without a save, and their bursts
// open the toggle door. The dash critter lives in the blob while it may
// dash and comes out to hover beside it when it may not.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/IResetable.h"
#include "mechanisms/BreakableCritters.h"
#include "mechanisms/BreakablePlatform.h"
#include "mechanisms/DashCritterBehaviour.h"
#include "mechanisms/MechanismScenario.h"
#include "mechanisms/ToggleDoor.h"
#include "platform/Collider.h"
#include "platform/Scene.h"
#include "platform/Storage.h"

namespace sq::testing {
namespace {

using Broken = BreakablePlatform::BreakableState;

class BreakablesTest : public MechanismScenario {
protected:
    std::string LevelFile() const {
        Result<std::string> text = ReadWholeFile(DataPath() + "/Data");
        return text.ok() ? text.value() : std::string();
    }
};

struct WallCase {
    const char* name;
    const char* wall;
    Vec3 at;
    SHAPE shape;
    Action direction;  // of the dash; Action::Reset for a walk to the right
    bool breaks;
};

class WallTest : public BreakablesTest, public ::testing::WithParamInterface<WallCase> {};

TEST_P(WallTest, BreaksOnlyTheRightWay) {
    const WallCase& c = GetParam();
    LoadLevel("brittle_walls", c.at);
    auto* wall = Find<BreakablePlatform>(c.wall);
    ASSERT_NE(wall, nullptr);
    Settle();
    if (c.shape != SHAPE::Normal) player->SetPlayerShape(c.shape);
    Frames(2);
    if (c.direction == Action::Reset) Drive(Hold(Action::Right, 0, 90));
    else Drive(DashToward(c.direction, 0, 3));
    bool shuddered = false;
    for (int i = 0; i < 90; ++i) {
        Step();
        shuddered = shuddered || wall->State() == Broken::Shuddering;
    }
    EXPECT_EQ(wall->State() == Broken::Broken, c.breaks);
    EXPECT_EQ(wall->GetComponent<Collider>()->Enabled(), !c.breaks);
    EXPECT_EQ(wall->Breakable->Destroyed, c.breaks);
    if (c.breaks) {
        EXPECT_NE(LevelFile().find(R"("Destroyed":true)"), std::string::npos) << "saved at once: " << LevelFile();
        EXPECT_EQ(wall->Crumbles(), 0);
    } else {
        EXPECT_TRUE(shuddered);
        // Pushing against it for a second and a half crumbles it once per shudder, not every frame.
        EXPECT_GE(wall->Crumbles(), 1);
        EXPECT_LE(wall->Crumbles(), 3);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Walls, WallTest,
    ::testing::Values(WallCase{"walked_into", "Brittle Wall", {380, kFloor, 0}, SHAPE::Normal, Action::Reset, false},
                      WallCase{"round_dash", "Brittle Wall", {380, kFloor, 0}, SHAPE::Normal, Action::Right, false},
                      WallCase{"flat_dash", "Brittle Wall", {380, kFloor, 0}, SHAPE::Flat, Action::Right, true},
                      WallCase{"any_dash_weak", "Weak Wall", {880, kFloor, 0}, SHAPE::Normal, Action::Right, true},
                      WallCase{"walked_into_weak", "Weak Wall", {880, kFloor, 0}, SHAPE::Normal, Action::Reset, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BreakablesTest, AWideSlabGivesWayToATallBlobDashingDownOnly) {
    for (const SHAPE shape : {SHAPE::Normal, SHAPE::Long}) {
        LoadLevel("brittle_walls", {1460, 100, 0});
        auto* slab = Find<BreakablePlatform>("Slab");
        Settle();
        player->SetPlayerShape(shape);
        Drive(Hold(Action::Jump, 0, 10));
        Frames(20);
        Drive(DashToward(Action::Down, 0, 3));
        Frames(60);
        EXPECT_EQ(slab->State() == Broken::Broken, shape == SHAPE::Long) << static_cast<int>(shape);
    }
}

TEST_F(BreakablesTest, ABrokenWallStaysBrokenOnTheNextVisitAndARespawnMakesItWhole) {
    LoadLevel("brittle_walls", {880, kFloor, 0});
    Settle();
    Drive(DashToward(Action::Right, 0, 3));
    Frames(60);
    ASSERT_EQ(Find<BreakablePlatform>("Weak Wall")->State(), Broken::Broken);
    keepDataDir = true;
    LoadLevel("brittle_walls", {100, kFloor, 0});
    Step();
    auto* wall = Find<BreakablePlatform>("Weak Wall");
    EXPECT_EQ(wall->State(), Broken::Broken);
    EXPECT_FALSE(wall->GetComponent<Collider>()->Enabled());
    EXPECT_EQ(Find<BreakablePlatform>("Brittle Wall")->State(), Broken::Whole);
    std::vector<IResetable*> pieces;
    engine->GetScene().FindAll<IResetable>(pieces);
    for (IResetable* piece : pieces) piece->Reset();
    EXPECT_EQ(wall->State(), Broken::Whole);
    EXPECT_TRUE(wall->GetComponent<Collider>()->Enabled());
    EXPECT_FALSE(wall->Breakable->Destroyed);
    EXPECT_TRUE(wall->Body.get()->ActiveSelf());
}

class CrittersTest : public BreakablesTest {
protected:
    std::vector<BreakableCritters*> critters;
    ToggleDoor* door = nullptr;

    void Place(Vec3 at) {
        LoadLevel("critters", at);
        critters.clear();
        for (const char* name : {"Critter 1", "Critter 2", "Critter 3"}) critters.push_back(Find<BreakableCritters>(name));
        door = Find<ToggleDoor>("Last Door");
        ASSERT_TRUE(critters[0] && critters[1] && critters[2] && door);
    }
    int Burst() const {
        int n = 0;
        for (const BreakableCritters* c : critters) n += c->IsBroken() ? 1 : 0;
        return n;
    }
    int RecordedBursts() const {
        int n = 0;
        for (size_t at = LevelFile().find(R"("Destroyed":true)"); at != std::string::npos;
             at = LevelFile().find(R"("Destroyed":true)", at + 1))
            ++n;
        return n;
    }
};

TEST_F(CrittersTest, WalkingThroughBurstsNothing) {
    Place({250, kFloor, 0});
    Settle();
    Drive(Hold(Action::Right, 0, 60));
    Frames(70);
    ASSERT_GT(Position().x, 560) << "walked past them all";
    EXPECT_EQ(Burst(), 0);
    EXPECT_EQ(door->State(), Door::DoorState::Closed);
}

TEST_F(CrittersTest, ADashThroughBurstsThemTheRecordCountsThemAndTheirDoorOpens) {
    Place({300, kFloor, 0});
    Settle();
    Drive(DashToward(Action::Right, 0, 3));
    Frames(30);
    EXPECT_EQ(Burst(), 3);
    EXPECT_EQ(RecordedBursts(), 3) << LevelFile();
    EXPECT_EQ(door->Toggled(), 3);
    for (const BreakableCritters* c : critters) EXPECT_FALSE(c->sprite.get()->ActiveSelf());
    Frames(60);
    EXPECT_EQ(door->State(), Door::DoorState::Open);

    // The next visit: gone from the start, the door open, and nothing written.
    const std::string saved = LevelFile();
    keepDataDir = true;
    Place({100, kFloor, 0});
    Step();
    EXPECT_EQ(Burst(), 3);
    for (const BreakableCritters* c : critters) EXPECT_FALSE(c->sprite.get()->ActiveSelf());
    EXPECT_EQ(door->Toggled(), 3);
    Frames(60);
    EXPECT_EQ(door->State(), Door::DoorState::Open);
    EXPECT_EQ(LevelFile(), saved);
}

TEST_F(CrittersTest, TheDashCritterLivesInTheBlobWhileItMayDashAndHoversBesideItWhenNot) {
    Place({600, kFloor, 0});
    auto* critter = Find<DashCritterBehaviour>("Dash Critter");
    ASSERT_NE(critter, nullptr);
    Settle();
    // It flew in at the start and sits unseen in the blob.
    ASSERT_GT(FramesUntil([&] { return critter->State() == DashCritterBehaviour::CritterState::Idle; }, 120), 0);
    Frames(2);
    EXPECT_TRUE(critter->InPlayer());
    EXPECT_FALSE(critter->Visible());
    const Vec3 centre = player->PlayerCenter();
    EXPECT_NEAR(Vec3::Distance(critter->GetTransform().Position(), centre), 0, 1);

    player->AllowDashing = false;
    Step();
    EXPECT_FALSE(critter->InPlayer());
    EXPECT_TRUE(critter->Visible()) << "out where the blob's centre is";
    EXPECT_NEAR(Vec3::Distance(critter->GetTransform().Position(), centre), 0, 20);
    Frames(60);
    EXPECT_NEAR(Vec3::Distance(critter->GetTransform().Position(), centre + DashCritterBehaviour::kBesideThePlayer), 0,
                critter->InAnchorRadius + 12)
        << "hovering up and to the right, bobbing";

    player->AllowDashing = true;
    ASSERT_GT(FramesUntil([&] { return critter->State() == DashCritterBehaviour::CritterState::Idle; }, 120), 0);
    EXPECT_TRUE(critter->InPlayer());
    EXPECT_FALSE(critter->Visible());
}

}  // namespace
}  // namespace sq::testing
