// Helpers that work on an engine's own state: the single-instance base, the
// scene list and the seeded random draws.
#include <gtest/gtest.h>

#include "core/SceneUtilityEx.h"
#include "core/Singleton.h"
#include "core/UtilityFunctions.h"
#include "platform/Engine.h"
#include "platform/Random.h"
#include "platform/Scene.h"

namespace sq {
namespace {

class Manager : public Singleton<Manager> {
public:
    bool ranOwnCreate = false;
    void OnCreate() override {
        Singleton<Manager>::OnCreate();
        if (IsDestroyed()) return;
        ranOwnCreate = true;
    }
};

TEST(Singleton, FirstCreatedKeepsTheSlotAndDuplicatesGoAtOnce) {
    Engine engine{EngineOptions{}};
    Scene& scene = engine.GetScene();
    Manager* first = scene.CreateObject("first")->AddComponent<Manager>();
    Object* duplicateObject = scene.CreateObject("second");
    Manager* second = duplicateObject->AddComponent<Manager>();
    EXPECT_EQ(Manager::Instance(scene), first);
    EXPECT_TRUE(first->ranOwnCreate);
    // Destroyed during its own creation, before the frame ends, and its
    // creation work never ran.
    EXPECT_TRUE(duplicateObject->IsDestroyed());
    EXPECT_FALSE(second->ranOwnCreate);
    engine.Step(1.0f / 60);
    EXPECT_EQ(scene.FindObject("second"), nullptr);
    EXPECT_EQ(Manager::Instance(scene), first);
}

TEST(Singleton, InstanceFindsTheNextOneAfterTheHolderIsDestroyed) {
    Engine engine{EngineOptions{}};
    Scene& scene = engine.GetScene();
    Object* a = scene.CreateObject("a");
    a->AddComponent<Manager>();
    scene.DestroyImmediate(a);
    EXPECT_EQ(Manager::Instance(scene), nullptr);  // nothing else in the scene
    // A new one created while the slot is dead takes it...
    Manager* b = scene.CreateObject("b")->AddComponent<Manager>();
    EXPECT_EQ(Manager::Instance(scene), b);
    EXPECT_TRUE(b->ranOwnCreate);
}

// Each engine's scene holds its own instance: a second engine alive at the
// same time keeps its own and never sees the first one's, and a third one
// starts empty.
TEST(Singleton, EachEngineHoldsItsOwnInstance) {
    Engine one{EngineOptions{}};
    Engine two{EngineOptions{}};
    EXPECT_EQ(Manager::Instance(two.GetScene()), nullptr);
    Manager* first = one.GetScene().CreateObject("in one")->AddComponent<Manager>();
    EXPECT_EQ(Manager::Instance(two.GetScene()), nullptr);
    Manager* second = two.GetScene().CreateObject("in two")->AddComponent<Manager>();
    EXPECT_TRUE(second->ranOwnCreate) << "another engine's instance is no duplicate";
    EXPECT_EQ(Manager::Instance(one.GetScene()), first);
    EXPECT_EQ(Manager::Instance(two.GetScene()), second);
    Engine three{EngineOptions{}};
    EXPECT_EQ(Manager::Instance(three.GetScene()), nullptr);
}

TEST(SceneUtilityEx, NamesFromTheSceneList) {
    EngineOptions options;
    options.assetsDir = SQUIDGE_FIXTURES "/scenelist";
    Engine engine{options};
    Scene& scene = engine.GetScene();
    EXPECT_EQ(SceneUtilityEx::GetSceneNameByBuildIndex(engine, 1), "World-1-0");
    EXPECT_EQ(SceneUtilityEx::GetSceneNameByBuildIndex(engine, 4), "");
    EXPECT_EQ(SceneUtilityEx::GetSceneNameByBuildIndex(engine, -1), "");

    struct Case {
        const char* active;
        const char* next;
    };
    // The last scene of the list is never a next scene.
    const Case cases[] = {{"StartGame", "World-1-0"}, {"World-1-0", "World-1-1"}, {"World-1-1", ""},
                          {"Credits", ""},            {"Sandbox", ""}};
    for (const Case& c : cases) {
        scene.BeginBuild(c.active, engine.SceneIndex(c.active));
        scene.EndBuild();
        EXPECT_EQ(SceneUtilityEx::GetNextSceneName(engine), c.next) << c.active;
    }
}

TEST(UtilityFunctions, ChanceAndSignFollowTheSeededDraw) {
    EngineOptions options;
    options.seed = 1234;
    Engine engine{options};
    Random mirror(1234);
    for (int i = 0; i < 200; ++i) {
        const int chance = i % 101 - 1;  // -1..99
        const bool expected = mirror.Range(0, 100) <= chance;
        EXPECT_EQ(UtilityFunctions::Chance(engine.GetRandom(), chance), expected) << i;
    }
    for (int i = 0; i < 50; ++i) EXPECT_TRUE(UtilityFunctions::Chance(engine.GetRandom(), 99));
    for (int i = 0; i < 50; ++i) EXPECT_EQ(UtilityFunctions::RandomSign(engine.GetRandom(), -1), -1);
}

TEST(UtilityFunctions, BobWaveFollowsScaledGameTime) {
    Engine engine{EngineOptions{}};
    for (int i = 0; i < 30; ++i) engine.Step(1.0f / 60);  // half a second
    EXPECT_NEAR(UtilityFunctions::BobWave(engine.GetTime(), 10, 20, 2, 0), 20.0f, 1e-3f);
}

}  // namespace
}  // namespace sq
