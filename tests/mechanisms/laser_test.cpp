// Lasers: the beam ends exactly at the first blocker (a hard block, a dented
// wall at the dent's depth, a block moving through it), its side boxes and
// spark follow the end, the blob that meets it dies once however many beams
// touch it, a puzzle reset puts a moving laser back, a synchronised pair
// shares the leader's length, and a laser off screen is switched off.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "character/DrawCharacter.h"
#include "core/IResetable.h"
#include "core/StringHelper.h"
#include "mechanisms/Laser.h"
#include "mechanisms/MechanismScenario.h"
#include "mechanisms/MovingBehaviour.h"
#include "mechanisms/MovingLaserResetHelper.h"
#include "platform/Collider.h"
#include "platform/Preferences.h"
#include "platform/Render.h"
#include "platform/Scene.h"
#include "terrain/DeformablePlatform.h"

namespace sq::testing {
namespace {

class LaserTest : public MechanismScenario {
protected:
    Laser* L(const std::string& name) {
        Laser* laser = Find<Laser>(name);
        EXPECT_NE(laser, nullptr) << name;
        return laser;
    }
    void ResetPuzzle() {
        std::vector<IResetable*> pieces;
        engine->GetScene().FindAll<IResetable>(pieces);
        for (IResetable* piece : pieces) piece->Reset();
    }
    int Deaths() { return engine->GetPrefs().GetInt(StringHelper::DieCountInLevel); }
};

struct BlockCase {
    const char* laser;
    Vec3 direction;
    Vec3 end;
    const char* blocker;
};

TEST_F(LaserTest, TheBeamEndsAtTheFirstBlockWhicheverWayTheEmitterIsTurned) {
    LoadLevel("laser_block", {1500, 100, 0});
    Frames(2);
    // Tiled's 90 degrees clockwise is -90 about z: up turns to +x; the other
    // way it points along -x.
    const BlockCase cases[] = {
        {"Right Laser", {1, 0, 0}, {700, 200, 0}, "Block"},
        {"Left Laser", {-1, 0, 0}, {200, 300, 0}, "Wall"},
    };
    for (const BlockCase& c : cases) {
        SCOPED_TRACE(c.laser);
        Laser* laser = L(c.laser);
        ASSERT_NE(laser, nullptr);
        EXPECT_NEAR(laser->Direction().x, c.direction.x, 1e-4f);
        EXPECT_NEAR(laser->Direction().y, c.direction.y, 1e-4f);
        ASSERT_TRUE(laser->HasHit());
        EXPECT_NEAR(laser->HitPoint().x, c.end.x, 0.01f);
        EXPECT_NEAR(laser->HitPoint().y, c.end.y, 0.01f);
        EXPECT_EQ(laser->Blocker()->GetObject().Name(), c.blocker);
        // Length 390 from a start 10 in front of the emitter; at scale 1 the
        // side boxes run from 30 behind the emitter to the beam's length.
        const float d = laser->Length() + Laser::kBoxBack;
        EXPECT_NEAR(laser->RightCollider()->WorldBounds().Size().x, d, 0.01f);
        EXPECT_NEAR(laser->LeftCollider()->WorldBounds().Size().x, d, 0.01f);
        // The spark sits at the hit.
        const Object* spark =
            laser->GetTransform().Find("Spark") ? &laser->GetTransform().Find("Spark")->GetObject() : nullptr;
        ASSERT_NE(spark, nullptr);
        EXPECT_TRUE(spark->ActiveSelf());
        EXPECT_NEAR(spark->GetTransform().Position().x, c.end.x, 0.01f);
    }
    // Take the block away: the beam runs its full length and the spark goes out.
    FindObject("Block")->SetActive(false);
    Frames(1);
    Laser* right = L("Right Laser");
    EXPECT_FALSE(right->HasHit());
    EXPECT_FLOAT_EQ(right->Length(), 2000);
    EXPECT_FALSE(right->GetTransform().Find("Spark")->GetObject().ActiveSelf());
}

TEST_F(LaserTest, TheBeamReachesIntoADentAsDeepAsTheDentGoes) {
    LoadLevel("laser_dent", {200, 100, 0});
    Frames(2);
    Laser* laser = L("Laser");
    ASSERT_TRUE(laser && laser->HasHit());
    EXPECT_NEAR(laser->HitPoint().x, 700, 0.05f) << "the untouched face";

    // A dash from the left into the wall's face at the beam's height (row 8
    // of its 12-unit grid, y = 196), the blob's centre 36 units off the face.
    auto* wall = Find<DeformablePlatform>("Soft Wall");
    ASSERT_NE(wall, nullptr);
    const IndexPoint2D atBeam{0, 8};
    ASSERT_NEAR(wall->GetDeformPoint(atBeam)->StaticPosition().y, 196, 0.01f);
    ASSERT_TRUE(wall->Deform(COLLISIONSIDE::RIGHT, {664, 196, 0}, atBeam, false));
    Frames(120);  // the dent's springs settle
    const float face = wall->GetDeformPoint(atBeam)->StaticPosition().x;
    ASSERT_GT(face, 710) << "the dash made no real dent";
    EXPECT_NEAR(laser->HitPoint().x, face, 0.05f) << "the beam ends at the dent's depth";
    EXPECT_EQ(laser->Blocker()->GetObject().Name(), "Soft Wall");

    // The reform brings the beam back out with the face.
    wall->Reset();
    Frames(180);
    EXPECT_NEAR(laser->HitPoint().x, 700, 1);
}

TEST_F(LaserTest, ABlockMovingThroughTheBeamCutsItWhereItIsEveryFrame) {
    LoadLevel("laser_moving_block", {200, 100, 0});
    Frames(1);
    Laser* laser = L("Laser");
    Object* block = FindObject("Crossing Block");
    ASSERT_TRUE(laser && block);
    int blockedFrames = 0, openFrames = 0;
    for (int i = 0; i < 150; ++i) {
        Step();
        const Bounds b = BoundsOf(*block);
        const bool across = b.min.y <= 300 && b.max.y >= 300;
        SCOPED_TRACE(i);
        if (across) {
            ++blockedFrames;
            EXPECT_EQ(laser->Blocker()->GetObject().Name(), "Crossing Block");
            EXPECT_NEAR(laser->HitPoint().x, b.min.x, 0.01f);
        } else {
            ++openFrames;
            EXPECT_EQ(laser->Blocker()->GetObject().Name(), "Back Wall");
            EXPECT_NEAR(laser->HitPoint().x, 1000, 0.01f);
        }
    }
    EXPECT_GT(blockedFrames, 10);
    EXPECT_GT(openFrames, 10);
}

TEST_F(LaserTest, TheBlobWalkingIntoTwoBeamsDiesOnceAndTheResetPutsTheSweeperBack) {
    LoadLevel("laser_kill", {500, 100, 0});
    Settle();
    auto* sweeper = Find<MovingBehaviour>("Sweeper");
    ASSERT_NE(sweeper, nullptr);
    const Vec3 sweeperStart = sweeper->GetTransform().Position();
    const Color crystal = L("Beam A")->PlayerCrystalizeColor;
    // Start the sweeper first: walk through its call area and back (the
    // blob is quick, the call area is far right of the beams).
    player->SetPosition({1240, 100, 0});
    Frames(3);
    ASSERT_TRUE(sweeper->HasStartedMoving());
    player->SetPosition({560, 100, 0});
    Settle();
    Frames(30);
    EXPECT_GT(std::fabs(sweeper->GetTransform().Position().x - sweeperStart.x), 20) << "the sweeper never left";

    // Walk right into both beams, 40 apart, narrower than the blob.
    Drive(Hold(Action::Right, 0, 400));
    const int hit = FramesUntil([&] { return player->IsDead(); }, 200);
    ASSERT_GT(hit, 0) << "the beams never killed the blob";
    EXPECT_EQ(Deaths(), 1);
    // Both beams now end on the blob, and the death is still one.
    Frames(5);
    EXPECT_EQ(L("Beam A")->Blocker()->GetObject().CompareTag("Player") ||
                  L("Beam B")->Blocker()->GetObject().CompareTag("Player"),
              true);
    EXPECT_EQ(Deaths(), 1);
    // Crystallising toward the laser's colour.
    Frames(25);
    const Color now = player->GetDrawCharacter()->PlayerColor();
    EXPECT_NEAR(now.r, crystal.r, 0.05f);
    EXPECT_NEAR(now.g, crystal.g, 0.05f);
    EXPECT_NEAR(now.b, crystal.b, 0.05f);

    Drive([](int f, Input& in) {
        if (f == 0) in.SetAction(Action::Right, false);
    });
    // What the respawn does to the puzzle: every resetable piece back, the blob given back.
    ResetPuzzle();
    player->ResetPlayer();
    player->SetPosition({300, 100, 0});
    Frames(2);
    EXPECT_FALSE(player->IsDead());
    EXPECT_NEAR(sweeper->GetTransform().Position().x, sweeperStart.x, 0.01f);
    EXPECT_NEAR(sweeper->GetTransform().Position().y, sweeperStart.y, 0.01f);
    Frames(60);
    EXPECT_NEAR(sweeper->GetTransform().Position().x, sweeperStart.x, 0.01f) << "it waits for its call again";
    EXPECT_EQ(Deaths(), 1);
}

TEST_F(LaserTest, SynchronisedBeamsShareTheLeadersLength) {
    LoadLevel("laser_sync", {1500, 100, 0});
    Frames(2);
    Laser* leader = L("Leader");
    Laser* follower = L("Follower");
    ASSERT_TRUE(leader && follower);
    EXPECT_NEAR(leader->HitPoint().x, 600, 0.01f);
    EXPECT_FALSE(follower->HasHit()) << "nothing stands in the follower's own way";
    EXPECT_FLOAT_EQ(follower->Length(), leader->Length());
    // The leader's block goes: both reach the full length together.
    FindObject("Block")->SetActive(false);
    Frames(1);
    EXPECT_FLOAT_EQ(leader->Length(), 2000);
    EXPECT_FLOAT_EQ(follower->Length(), 2000);
}

// A camera that shows only around x = 1500: the beams at x 300-700 are off screen.
TEST_F(LaserTest, OffScreenALaserIsSwitchedOffAndBackOnInView) {
    LoadLevel("laser_block", {1500, 100, 0});
    Object* cam = engine->GetScene().CreateObject("Main Camera");
    cam->SetTag("MainCamera");
    auto* camera = cam->AddComponent<Camera>();
    camera->orthographicSize = 200;
    cam->GetTransform().SetPosition({2200, 300, 0});
    Frames(3);
    Laser* laser = L("Right Laser");
    EXPECT_FALSE(laser->OnScreen());
    EXPECT_FALSE(laser->Enabled());
    EXPECT_FALSE(laser->RightCollider()->Enabled());
    // Moving the block no longer moves the beam's end: nothing is cast.
    FindObject("Block")->GetTransform().Translate({-100, 0, 0});
    Frames(2);
    EXPECT_NEAR(laser->HitPoint().x, 700, 0.01f);
    cam->GetTransform().SetPosition({500, 300, 0});
    Frames(2);
    EXPECT_TRUE(laser->OnScreen());
    EXPECT_TRUE(laser->RightCollider()->Enabled());
    EXPECT_NEAR(laser->HitPoint().x, 600, 0.01f);
}

}  // namespace
}  // namespace sq::testing

namespace sq::testing {
namespace {

TEST(LaserFields, ABeamLongerThanAnyLevelIsRefusedNamingTheField) {
    EngineOptions options;
    options.headless = true;
    options.render = false;
    options.audio = false;
    Engine engine(options);
    const auto loaded = engine.LoadSceneNow(std::string(SQUIDGE_FIXTURES) + "/mechanisms/levels/laser_too_long.tmj");
    ASSERT_FALSE(loaded.ok());
    const std::string why = loaded.error().Describe();
    EXPECT_NE(why.find("Endless Laser"), std::string::npos) << why;
    EXPECT_NE(why.find("Laser.LASER_LENGTH"), std::string::npos) << why;
}

}  // namespace
}  // namespace sq::testing
