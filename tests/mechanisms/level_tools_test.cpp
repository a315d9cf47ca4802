// The small level tools around moving platforms: a trigger that starts a
// waiting movement (and turns the music tense) once and re-arms after a
// reset, two platforms that switch with their toggle's colour, and the
// spawner's scatter and clean-up.
#include <gtest/gtest.h>

#include <vector>

#include "mechanisms/MechanismScenario.h"
#include "mechanisms/MovingBehaviour.h"
#include "mechanisms/MovingBehaviourTrigger.h"
#include "mechanisms/PlatformSpawner.h"
#include "mechanisms/SwitchingPlatforms.h"
#include "platform/Render.h"
#include "platform/Scene.h"
#include "presentation/FinalSceneMusicController.h"

namespace sq::testing {
namespace {

// Pieces are added in code to a loaded level, with the objects they refer to assigned before the
// batch ends, and are then run by stepping frames or by direct calls. The trigger test depends on
// time passing, for the blob's fall and for the re-arming. The switch gets one frame to show its
// first colour, while the spawner is called and checked with no frame in between.
class LevelToolsTest : public MechanismScenario {
protected:
    Object* Make(const char* name) { return engine->GetScene().CreateObject(name); }
};

TEST_F(LevelToolsTest, TriggerStartsTheChaseOnceAndReArmsTwoSecondsAfterAReset) {
    LoadLevel("ride_horizontal", {1500, 700, 0});
    auto* mover = Find<MovingBehaviour>("Slider");
    // Set before the first frame is stepped, so the slider has not begun to move on its own by the
    // time the trigger is tested.
    mover->StartTriggerred = true;
    auto* music = Make("Music")->AddComponent<FinalSceneMusicController>();
    Scene& scene = engine->GetScene();
    scene.BeginBatch();
    Object* area = Make("Chase Start");
    area->GetTransform().SetLocalPosition({1400, 100, 0});
    area->SetLayer(Layers::NameToLayer("Trigger"));
    auto* box = area->AddComponent<BoxCollider>();
    box->SetSize({300, 200});
    // An offset of half the size puts the object's position at the box's lower-left corner: the
    // area spans x 1400 to 1700 and y 100 to 300. The blob starts at x 1500, y 700, so it drops in
    // from 400 units above the top and is still clear of the area during the first 30 frames.
    box->SetOffset({150, 100});
    box->isTrigger = true;
    auto* trigger = area->AddComponent<MovingBehaviourTrigger>();
    trigger->TriggerTarget = &mover->GetObject();
    scene.EndBatch();

    Frames(30);  // the wait is over: a triggered movement still waits
    EXPECT_FALSE(mover->HasStartedMoving());
    EXPECT_EQ(mover->GetTransform().Position(), mover->OriginalPosition);
    Settle();  // the blob falls into the area
    EXPECT_TRUE(mover->HasStartedMoving());
    EXPECT_EQ(music->CurrentState(), FinalMusicState::Tension);
    EXPECT_FALSE(trigger->Armed());

    // Checkpoint reset: the blob back at a checkpoint outside the area.
    player->SetPosition({1900, 100, 0});
    // The blob has to be out of the area first: at x 1900 it is 200 units past the right edge.
    // Left inside, it could set off the trigger as soon as it re-armed, and Armed() would read
    // false again.
    trigger->Reset();
    Frames(60);
    EXPECT_FALSE(trigger->Armed());
    // Brings the total since the reset to 121 frames, one more than two seconds take at 60 frames
    // a second; the check at 60 frames falls halfway.
    Frames(61);
    EXPECT_TRUE(trigger->Armed());
}

TEST_F(LevelToolsTest, SwitchSwapsThePlatformsAndTwiceRestoresStateAndColour) {
    LoadLevel("ride_horizontal", {1500, 100, 0});
    Scene& scene = engine->GetScene();
    scene.BeginBatch();
    Object* one = Make("One");
    one->AddComponent<MeshRenderer>()->color = Color(1, 0, 0, 1);
    Object* two = Make("Two");
    two->AddComponent<MeshRenderer>()->color = Color(0, 0, 1, 1);
    two->SetActive(false);
    Object* toggle = Make("Toggle");
    auto* shown = toggle->AddComponent<SpriteRenderer>();
    auto* switcher = toggle->AddComponent<SwitchingPlatforms>();
    switcher->Toggle = toggle;
    switcher->Platform1 = one;
    switcher->Platform2 = two;
    scene.EndBatch();
    Frames(1);
    // Platform2 is inactive here, yet its blue is the colour shown: the toggle takes the colour of
    // whichever platform is hidden, so each switch flips it along with the pair.
    EXPECT_EQ(shown->color, Color(0, 0, 1, 1)) << "the toggle shows the platform a switch brings in";

    switcher->Switch();
    EXPECT_FALSE(one->ActiveSelf());
    EXPECT_TRUE(two->ActiveSelf());
    EXPECT_EQ(shown->color, Color(1, 0, 0, 1));
    switcher->Switch();
    EXPECT_TRUE(one->ActiveSelf());
    EXPECT_FALSE(two->ActiveSelf());
    EXPECT_EQ(shown->color, Color(0, 0, 1, 1));
}

TEST_F(LevelToolsTest, SpawnerScattersSizedCopiesAndDeletesThemAtOnce) {
    LoadLevel("ride_horizontal", {1500, 100, 0});
    Object* root = Make("Spawner");
    root->GetTransform().SetLocalPosition({100, 600, 0});
    auto* spawner = root->AddComponent<PlatformSpawner>();
    spawner->Platforms = {"HardPlatform"};
    spawner->NumberToSpawn = 5;
    spawner->SizeXRange = {24, 96};
    spawner->SizeYRange = {12, 48};
    spawner->Spawn();
    ASSERT_EQ(root->Children().size(), 5u);
    for (Object* child : root->Children()) {
        const Vec3 s = child->GetTransform().LocalScale();
        EXPECT_GE(s.x, 24);
        EXPECT_LE(s.x, 96);
        EXPECT_GE(s.y, 12);
        EXPECT_LE(s.y, 48);
        const Vec3 p = child->GetTransform().LocalPosition();
        // The scatter is bounded by the largest size times the count, relative to the spawner: 96
        // * 5 = 480 across and 48 * 5 = 240 up.
        EXPECT_GE(p.x, 0);
        EXPECT_LE(p.x, 96 * 5);
        EXPECT_LE(p.y, 48 * 5);
    }
    // Platforms has one entry, so index 3 is out of range; Spawn() must then add nothing and keep
    // the five copies already there.
    spawner->PlatformToSpawn = 3;  // no such template: nothing more
    spawner->Spawn();
    EXPECT_EQ(root->Children().size(), 5u);
    spawner->DeletePlatforms();
    // Checked without stepping a frame: the children must leave the root during the call itself,
    // not at the end of a frame.
    EXPECT_TRUE(root->Children().empty());
}

}  // namespace
}  // namespace sq::testing
