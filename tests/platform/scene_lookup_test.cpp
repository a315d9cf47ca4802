// The scene's single-instance lookup and a component's own engine and time:
// what every manager, the player and the camera rig are found through.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/Scene.h"

namespace sq {
namespace {

class Service : public Component {};

// Records the time each engine call sees.
class TimeProbe : public Component {
public:
    std::vector<float> physicsSteps, frames;
    void OnPhysicsStep() override { physicsSteps.push_back(DeltaTime()); }
    void OnFrame() override { frames.push_back(DeltaTime()); }
};

// The remembered answer must follow every change that moves the scan's
// answer, or a disabled, hidden or destroyed manager would still be handed out.
TEST(SceneLookup, FirstAlwaysAgreesWithAFreshScan) {
    Engine engine{EngineOptions{}};
    Scene& scene = engine.GetScene();
    Object* holder = scene.CreateObject("holder");
    Object* a = scene.CreateObject("a", holder);
    Service* sa = a->AddComponent<Service>();
    Object* b = scene.CreateObject("b");
    Service* sb = nullptr;

    struct Step {
        const char* what;
        std::function<void()> run;
    };
    const std::vector<Step> steps = {
        {"nothing yet changed", [] {}},
        {"a second one is added", [&] { sb = b->AddComponent<Service>(); }},
        {"the first is disabled", [&] { sa->SetEnabled(false); }},
        {"the first is enabled again", [&] { sa->SetEnabled(true); }},
        {"the first's parent is deactivated", [&] { holder->SetActive(false); }},
        {"the first moves out from under it", [&] { a->GetTransform().SetParent(nullptr); }},
        {"the first's object is destroyed", [&] { scene.Destroy(a); }},
        {"the frame ends", [&] { engine.Step(1.0f / 60); }},
        {"the second component alone is destroyed", [&] { scene.Destroy(sb); }},
        {"a third one comes in a batch", [&] {
             scene.BeginBatch();
             scene.CreateObject("c")->AddComponent<Service>();
             scene.EndBatch();
         }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.run();
        EXPECT_EQ(scene.First<Service>(), scene.FindFirst<Service>());
        EXPECT_EQ(scene.First<Service>(true), scene.FindFirst<Service>(true));
        // Asking twice without a change gives the same answer.
        EXPECT_EQ(scene.First<Service>(), scene.First<Service>());
    }
}

TEST(SceneLookup, TheFirstClaimKeepsTheTypeAndHoldReplacesIt) {
    Engine engine{EngineOptions{}};
    Scene& scene = engine.GetScene();
    EXPECT_EQ(scene.Single<Service>(), nullptr);
    Service* first = scene.CreateObject("first")->AddComponent<Service>();
    Service* second = scene.CreateObject("second")->AddComponent<Service>();
    EXPECT_EQ(scene.Single<Service>(), first) << "nothing claimed: the first found is held";

    EXPECT_FALSE(scene.Claim(*second));
    EXPECT_TRUE(scene.Claim(*first)) << "claiming again what is held";
    scene.Hold(*second);
    EXPECT_EQ(scene.Single<Service>(), second);
    scene.Release(*first);
    EXPECT_EQ(scene.Single<Service>(), second) << "releasing what is not held changes nothing";
    scene.Release(*second);
    EXPECT_EQ(scene.Single<Service>(), first) << "released: the scene is searched again";

    // A held one that goes is replaced by a search, not left dangling.
    scene.Hold(*second);
    scene.DestroyImmediate(&second->GetObject());
    EXPECT_EQ(scene.Single<Service>(), first);
    EXPECT_TRUE(scene.Claim(*first));
}

// A component's time is its own engine's, in the slot being called: the
// fixed step inside a physics step, the frame's time otherwise.
TEST(SceneLookup, ComponentsReadTheTimeOfTheirOwnEngine) {
    Engine slow{EngineOptions{}};
    Engine fast{EngineOptions{}};
    TimeProbe* inSlow = slow.GetScene().CreateObject("probe")->AddComponent<TimeProbe>();
    TimeProbe* inFast = fast.GetScene().CreateObject("probe")->AddComponent<TimeProbe>();
    fast.GetTime().timeScale = 2;
    for (int i = 0; i < 3; ++i) {
        slow.Step(1.0f / 60);
        fast.Step(1.0f / 60);
    }
    EXPECT_EQ(&inSlow->GetEngine(), &slow);
    EXPECT_EQ(&inFast->GetEngine(), &fast);
    EXPECT_EQ(inSlow->frames, (std::vector<float>{1.0f / 60, 1.0f / 60, 1.0f / 60}));
    EXPECT_EQ(inFast->frames, (std::vector<float>{2.0f / 60, 2.0f / 60, 2.0f / 60}));
    ASSERT_FALSE(inFast->physicsSteps.empty());
    for (float dt : inFast->physicsSteps) EXPECT_EQ(dt, fast.GetTime().fixedDeltaTime);
    EXPECT_GT(inFast->physicsSteps.size(), inSlow->physicsSteps.size()) << "twice the game time, more steps";
}

}  // namespace
}  // namespace sq
