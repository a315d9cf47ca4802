// The squish-creation tutorial stays done: with the saved game saying so,
// its props are put away and its button's door opens (once, with the
// essence's flight) at the first frame; a fresh game leaves both alone.
#include <gtest/gtest.h>

#include "LevelElementFakes.h"
#include "platform/Engine.h"
#include "platform/Scene.h"
#include "progression/GameManager.h"
#include "progression/SquishCreationPersistenceManager.h"

namespace sq {
namespace {

struct Case {
    bool done;
};

class SquishCreationPersistence : public ::testing::TestWithParam<Case> {};

TEST_P(SquishCreationPersistence, PutsTheTutorialAwayOnlyOnceItIsDone) {
    EngineOptions options;
    options.headless = true;
    options.render = false;
    options.audio = false;
    Engine engine(options);
    Scene& scene = engine.GetScene();
    auto* manager = scene.CreateObject("Game Manager")->AddComponent<GameManager>();
    manager->SavedGameData.HasGoneThroughSquishCreation = GetParam().done;
    Object* props = scene.CreateObject("Tutorial Props");
    Object* buttonObject = scene.CreateObject("Door Button");
    auto* button = buttonObject->AddComponent<fakes::FakeButton>();
    auto* persistence = scene.CreateObject("Persistence")->AddComponent<SquishCreationPersistenceManager>();
    persistence->button = buttonObject;
    persistence->objectsToDisableOnCompletion = {"Tutorial Props"};
    engine.Step(1.0f / 60);
    engine.Step(1.0f / 60);
    EXPECT_EQ(persistence->AppliedCompletion(), GetParam().done);
    EXPECT_EQ(props->ActiveSelf(), !GetParam().done);
    EXPECT_EQ(button->opened, GetParam().done ? 1 : 0);
    if (GetParam().done) {
        EXPECT_TRUE(button->withFlight);
    }
}

INSTANTIATE_TEST_SUITE_P(SavedGame, SquishCreationPersistence, ::testing::Values(Case{true}, Case{false}),
                         [](const auto& info) { return info.param.done ? "Done" : "Fresh"; });

}  // namespace
}  // namespace sq
