// The doorway the blob comes back out of: held in it for a moment, then
// thrown out to the right, always at full size and finite; without
// AffectPlayer it is thrown all the same. The doorway grows, then shrinks away.
#include <gtest/gtest.h>

#include "character/DoorwayReentryEffectManager.h"
#include "mechanisms/MechanismScenario.h"
#include "platform/Scene.h"

namespace sq::testing {
namespace {

class DoorwayReentry : public MechanismScenario, public ::testing::WithParamInterface<bool> {};

TEST_P(DoorwayReentry, TheBlobIsThrownOutToTheRightAfterAMoment) {
    const bool affect = GetParam();
    LoadLevel("no_dash_zone", {1200, 100, 0});
    Settle();
    Object* door = engine->GetScene().CreateObject("Doorway");
    door->GetTransform().SetPosition({200, 140, 0});
    door->GetTransform().SetLocalScale({2, 2, 1});
    auto* doorway = door->AddComponent<DoorwayReentryEffectManager>();
    doorway->AffectPlayer = affect;
    Frames(2);
    if (affect) {
        EXPECT_NEAR(Anchor().x, 200, 1) << "the blob is brought to the doorway";
        ASSERT_NE(doorway->Holder(), nullptr);
    }
    // Held (or left alone) for a second and a half.
    const Vec3 before = Position();
    Frames(80);
    EXPECT_FALSE(doorway->HasThrown());
    if (affect) {
        EXPECT_NEAR(Position().x, before.x, 0.5f) << "held still in the doorway";
    }
    Frames(12);
    ASSERT_TRUE(doorway->HasThrown());
    EXPECT_EQ(player->GetTransform().Parent(), nullptr);
    EXPECT_EQ(player->GetTransform().LocalScale(), (Vec3{1, 1, 1}));
    Frames(10);
    EXPECT_GT(Position().x, before.x + 100) << "thrown to the right";
    EXPECT_TRUE(player->HasControl);
    // The doorway's light has grown to its size and shrinks away after two seconds.
    Frames(200);
    EXPECT_NEAR(door->GetTransform().LocalScale().x, 0, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Doorway, DoorwayReentry, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "HoldingTheBlob" : "LeavingItAlone"; });

}  // namespace
}  // namespace sq::testing
