// An essence bubble and its door (tests/fixtures/mechanisms/levels/
// door_button): touched, the bubble bursts, the essence flies to the door,
// which vanishes and lets the blob through; the press is saved at once and
// the next visit shows the door open without the flight; a respawn (the
// puzzle reset) closes it again unless the blob came through the
// set-in-stone area first.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/IResetable.h"
#include "mechanisms/ButtonLevelElement.h"
#include "mechanisms/Door.h"
#include "mechanisms/MechanismScenario.h"
#include "platform/Collider.h"
#include "platform/Scene.h"
#include "platform/SkeletonAnimation.h"
#include "platform/Storage.h"

namespace sq::testing {
namespace {

using ButtonState = ButtonLevelElement::ButtonState;
using DoorState = Door::DoorState;

constexpr float kDoorFace = 668;  // the door's left face

class DoorButtonTest : public MechanismScenario {
protected:
    ButtonLevelElement* button = nullptr;
    Door* door = nullptr;

    void Place(Vec3 blobAt = {150, kFloor, 0}) {
        LoadLevel("door_button", blobAt);
        button = Find<ButtonLevelElement>("Button");
        door = Find<Door>("Door");
        ASSERT_TRUE(button && door);
    }
    bool DoorSolid() const { return door->GetComponent<Collider>()->Enabled(); }
    std::string LevelFile() const {
        Result<std::string> text = ReadWholeFile(DataPath() + "/Data");
        return text.ok() ? text.value() : std::string();
    }
    void ResetPuzzle() {
        std::vector<IResetable*> pieces;
        engine->GetScene().FindAll<IResetable>(pieces);
        for (IResetable* piece : pieces) piece->Reset();
    }
    // Walks right until the bubble is touched.
    void TouchTheButton() {
        Drive(Hold(Action::Right, 0, 100000));
        ASSERT_GT(FramesUntil([&] { return button->State() != ButtonState::Unpressed; }, 120), 0);
    }
    void LetGo() { Drive(Hold(Action::Right, -1, 0)); }
};

TEST_F(DoorButtonTest, TheTouchedButtonOpensItsDoorAfterTheEssenceFlightAndTheBlobPasses) {
    Place();
    Frames(2);
    EXPECT_EQ(door->State(), DoorState::Closed);
    EXPECT_NE(LevelFile().find(R"("Buttons":[{"ID":0,"HasOpened":false}])"), std::string::npos) << LevelFile();
    TouchTheButton();
    EXPECT_EQ(button->State(), ButtonState::Flying);
    EXPECT_NE(LevelFile().find(R"("HasOpened":true)"), std::string::npos) << "saved at the touch: " << LevelFile();
    // The door holds the blob until the essence arrives and it has vanished.
    int blocked = 0;
    while (door->State() != DoorState::Open && blocked < 300) {
        Step();
        ++blocked;
        if (door->State() == DoorState::Closed) {
            ASSERT_TRUE(DoorSolid());
        }
        EXPECT_LE(Position().x + player->Width(), kDoorFace + 1) << "frame " << blocked;
    }
    ASSERT_EQ(door->State(), DoorState::Open);
    EXPECT_GT(blocked, 20) << "the essence takes its time to fly";
    EXPECT_EQ(button->State(), ButtonState::Pressed);
    EXPECT_FALSE(DoorSolid());
    Frames(60);
    EXPECT_GT(Anchor().x, 760) << "through the doorway";
}

TEST_F(DoorButtonTest, ASecondTouchDoesNothing) {
    Place();
    TouchTheButton();
    LetGo();
    Frames(200);
    ASSERT_EQ(door->State(), DoorState::Open);
    // Back over the bubble's place: its collider is off, nothing starts again.
    physics->GetTransform().SetPosition({260, kFloor, 0});
    Frames(30);
    EXPECT_EQ(button->State(), ButtonState::Pressed);
    EXPECT_EQ(door->State(), DoorState::Open);
}

TEST_F(DoorButtonTest, TheNextVisitShowsTheDoorOpenWithoutTheFlight) {
    Place();
    TouchTheButton();
    Frames(200);
    ASSERT_EQ(door->State(), DoorState::Open);
    keepDataDir = true;
    Place({100, kFloor, 0});
    Step();
    EXPECT_EQ(button->State(), ButtonState::Pressed) << "no flight on a second visit";
    EXPECT_TRUE(button->Button->HasOpened);
    EXPECT_FALSE(button->sprite.get()->ActiveSelf()) << "the bubble is gone";
    EXPECT_FALSE(button->EssenceTransform.get()->ActiveSelf()) << "the essence is at rest, unseen";
    EXPECT_NE(door->State(), DoorState::Closed) << "the door plays its vanishing at once";
    Frames(60);
    EXPECT_EQ(door->State(), DoorState::Open);
    EXPECT_FALSE(DoorSolid());
}

TEST_F(DoorButtonTest, ARespawnClosesTheDoorAgainUnlessTheButtonIsSetInStone) {
    Place();
    TouchTheButton();
    LetGo();
    Frames(200);
    ASSERT_EQ(door->State(), DoorState::Open);
    // Before the set-in-stone area: a respawn puts bubble and door back.
    ResetPuzzle();
    EXPECT_EQ(button->State(), ButtonState::Unpressed);
    EXPECT_FALSE(button->Button->HasOpened);
    EXPECT_TRUE(button->sprite.get()->ActiveSelf());
    EXPECT_EQ(door->State(), DoorState::Closed);
    EXPECT_TRUE(DoorSolid());
    EXPECT_EQ(door->GetComponentInChildren<SkeletonAnimation>()->CurrentAnimation(), "idle");

    // Touched again, and this time the blob goes through the door and the area beyond it.
    physics->GetTransform().SetPosition({150, kFloor, 0});
    TouchTheButton();
    ASSERT_GT(FramesUntil([&] { return Position().x > 920; }, 400), 0);
    EXPECT_TRUE(button->setInStone);
    ResetPuzzle();
    EXPECT_EQ(button->State(), ButtonState::Pressed);
    EXPECT_EQ(door->State(), DoorState::Open);
    EXPECT_FALSE(DoorSolid());
}

TEST_F(DoorButtonTest, ARespawnDuringTheFlightStopsItAndLeavesTheDoorClosed) {
    Place();
    TouchTheButton();
    LetGo();
    Frames(10);
    ASSERT_EQ(button->State(), ButtonState::Flying);
    // The respawn carries the blob back to its checkpoint and resets the puzzle.
    physics->GetTransform().SetPosition({100, kFloor, 0});
    ResetPuzzle();
    Frames(200);
    EXPECT_EQ(button->State(), ButtonState::Unpressed);
    EXPECT_EQ(door->State(), DoorState::Closed);
    EXPECT_TRUE(DoorSolid());
}

}  // namespace
}  // namespace sq::testing
