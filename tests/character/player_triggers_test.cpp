// The small trigger utilities: a time tracker counts every tagged collider
// inside (two count twice as fast) and sends its message once; an animation
// trigger with a cool-down fires once for two entries within it; a message
// trigger tells its parent; a move trigger moves its object and goes.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "character/PlayerAnimationTrigger.h"
#include "character/TriggerAreaTimeTracker.h"
#include "character/UtilitySendTriggerMessage.h"
#include "character/Utility_MoveObjectOnTrigger.h"
#include "core/IMessageReceiver.h"
#include "platform/Collider.h"
#include "platform/Engine.h"
#include "platform/Scene.h"

namespace sq {
namespace {

// Counts the messages it hears.
struct Listener : Component, IMessageReceiver {
    // Owns its text, since the string_view passed in need not outlive the call.
    std::string heard;
    // Kept apart from the text so that a message sent twice is noticed even when the words are the
    // same.
    int count = 0;
    bool ReceiveMessage(std::string_view message) override {
        heard = std::string(message);
        ++count;
        return true;
    }
};

// Runs trigger areas in a real engine without window, drawing or sound. Tests place boxes, advance
// time by hand with Frames and then read counters, so nothing happens between two calls to Frames.
class PlayerTriggers : public ::testing::Test {
protected:
    PlayerTriggers() : engine(Options()) {}
    // Static because the constructor calls it to build engine, before the fixture's members exist.
    static EngineOptions Options() {
        EngineOptions options;
        options.headless = true;
        options.render = false;
        options.audio = false;
        return options;
    }
    // Makes a box that is either an area (trigger true) or a body that enters one. The tag decides
    // whether the triggers care about it, and the default "Untagged" is for objects they should
    // ignore.
    Object* Box(const char* name, Vec3 at, Vec2 size, bool trigger, const char* tag = "Untagged",
                Object* parent = nullptr) {
        Object* o = engine.GetScene().CreateObject(name, parent);
        o->SetTag(tag);
        // Set after parenting and meant in world space: the plate under a door at y = 300 is still
        // met by a blob at the origin.
        o->GetTransform().SetPosition(at);
        auto* box = o->AddComponent<BoxCollider>();
        box->isTrigger = trigger;
        box->SetSize(size);
        return o;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Step(1.0f / 60);
    }
    Engine engine;
};

// The two setups stand 1000 apart so that neither tracker meets the other's blobs. Sixty frames
// are one second, so the single tracker reaches about 1 and the double one about 2. Both run on
// past their TriggerTime of 0.5, which is what makes "sent once" worth checking.
TEST_F(PlayerTriggers, TwoCollidersInsideATimeTrackerCountTwiceAsFast) {
    Object* one = Box("Tracker One", {0, 0, 0}, {100, 100}, true);
    auto* single = one->AddComponent<TriggerAreaTimeTracker>();
    single->TriggerTime = 0.5f;
    single->CompletionMessage = "Done";
    auto* singleListener = one->AddComponent<Listener>();
    Box("Blob", {0, 0, 0}, {10, 10}, false, "Player");

    Object* two = Box("Tracker Two", {1000, 0, 0}, {100, 100}, true);
    auto* twice = two->AddComponent<TriggerAreaTimeTracker>();
    twice->TriggerTime = 0.5f;
    twice->CompletionMessage = "Done";
    // Placed 300 above the area, so it only listens and its own collider is not inside.
    Box("Listening Child", {1000, 300, 0}, {1, 1}, false, "Untagged", two)->AddComponent<Listener>();
    Box("Blob A", {990, 0, 0}, {10, 10}, false, "Player");
    Box("Blob B", {1010, 0, 0}, {10, 10}, false, "Player");
    // Inside the area but without the tag; if it counted, the ratio would be 3 instead of 2.
    Box("Bystander", {1000, 20, 0}, {10, 10}, false, "Untagged");

    Frames(60);
    EXPECT_NEAR(twice->TimeInside(), 2 * single->TimeInside(), 0.05f);
    EXPECT_TRUE(twice->HasSent());
    EXPECT_TRUE(single->HasSent());
    EXPECT_EQ(singleListener->count, 1) << "sent once";
    EXPECT_EQ(singleListener->heard, "Done");
    EXPECT_EQ(two->Children()[0]->GetComponent<Listener>()->count, 1) << "and to the children";
}

TEST_F(PlayerTriggers, AnAnimationTriggerCoolsDownBetweenFirings) {
    Object* area = Box("Cheer", {0, 0, 0}, {100, 100}, true);
    auto* trigger = area->AddComponent<PlayerAnimationTrigger>();
    trigger->CooldownTime = 0.5f;
    trigger->_playAnimation = true;
    int raised = 0;
    trigger->OnTriggerAnimation.Subscribe([&] { ++raised; });
    Object* blob = Box("Blob", {500, 0, 0}, {10, 10}, false, "Player");
    // One visit takes six frames, a tenth of a second. The steps after each move are needed for
    // the engine to notice the entry and the exit.
    auto enterAndLeave = [&] {
        blob->GetTransform().SetPosition({0, 0, 0});
        Frames(3);
        blob->GetTransform().SetPosition({500, 0, 0});
        Frames(3);
    };
    enterAndLeave();
    enterAndLeave();  // within the half second
    EXPECT_EQ(trigger->TimesFired(), 1);
    // The half second is 30 frames. With the visits around it, the third entry comes about 42
    // frames after the first and 36 after the second, so it is past the cool-down counted from
    // either.
    Frames(30);
    enterAndLeave();
    EXPECT_EQ(trigger->TimesFired(), 2);
    EXPECT_EQ(raised, 2);
}

TEST_F(PlayerTriggers, AMessageTriggerTellsItsParentAndAMoveTriggerMovesAndGoes) {
    Object* door = Box("Door", {0, 300, 0}, {10, 10}, false);
    auto* listener = door->AddComponent<Listener>();
    Object* plate = Box("Plate", {0, 0, 0}, {100, 100}, true, "Untagged", door);
    auto* send = plate->AddComponent<UtilitySendTriggerMessage>();
    send->Message = "Open";
    Object* shortcut = Box("Shortcut Trigger", {400, 0, 0}, {100, 100}, true);
    auto* move = shortcut->AddComponent<Utility_MoveObjectOnTrigger>();
    Object* bridge = engine.GetScene().CreateObject("Bridge");
    Object* place = engine.GetScene().CreateObject("Bridge Place");
    place->GetTransform().SetPosition({800, 120, 0});
    move->ObjectToMove = bridge;
    move->NewPosition = place;
    // Starts well away from both areas, so that each one sees a real entry when the blob is moved.
    Object* blob = Box("Blob", {-500, 0, 0}, {10, 10}, false, "Player");
    Frames(2);
    blob->GetTransform().SetPosition({0, 0, 0});
    Frames(2);
    EXPECT_EQ(listener->count, 1);
    EXPECT_EQ(listener->heard, "Open");
    // Fetched while the trigger still exists; afterwards only this shared flag may be read, not
    // the object.
    const auto life = shortcut->Life();
    blob->GetTransform().SetPosition({400, 0, 0});
    Frames(2);
    EXPECT_EQ(bridge->GetTransform().Position(), (Vec3{800, 120, 0}));
    EXPECT_FALSE(*life) << "the move trigger removes itself";
}

}  // namespace
}  // namespace sq
