// The order of engine calls across objects, and what destruction and
// activation do to them. Gameplay code relies on every rule tested here.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/Scene.h"

namespace sq {
namespace {

// Drives a real engine in small steps of simulated time and compares the exact sequence of
// component calls with the expected one. Recorder components append their label and a call name to
// this one shared list, so its order shows how calls interleave across objects. The fixture
// empties the list before a test, and tests clear it again after setup, so that an expectation
// covers just the action before it. The later tests also check lookups, transforms and sleeping
// calls through the same scene.
std::vector<std::string> calls;

class Recorder : public Component {
public:
    explicit Recorder(std::string label = "") : label(std::move(label)) {}
    std::string label;
    int value = 0;
    // Starts at -1 so that a create call that never ran can be told from one that saw the default
    // value of 0.
    int valueAtCreate = -1;
    void OnCreate() override { valueAtCreate = value; calls.push_back(label + ".create"); }
    void OnEnable() override { calls.push_back(label + ".enable"); }
    void OnDisable() override { calls.push_back(label + ".disable"); }
    void OnFirstFrame() override { calls.push_back(label + ".first"); }
    void OnFrame() override { calls.push_back(label + ".frame"); }
    void OnAfterFrame() override { calls.push_back(label + ".after"); }
    void OnPhysicsStep() override { calls.push_back(label + ".physics"); }
    void OnDestroy() override { calls.push_back(label + ".destroy"); }
};

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override { calls.clear(); }
    // Must stay declared before the scene reference, which is initialised from it; members are
    // initialised in declaration order.
    Engine engine{EngineOptions{}};
    Scene& scene = engine.GetScene();
};

TEST_F(LifecycleTest, FrameRunsPhysicsThenFrameThenAfterFrameAcrossObjects) {
    scene.BeginBatch();
    scene.CreateObject("a")->AddComponent<Recorder>("a");
    scene.CreateObject("b")->AddComponent<Recorder>("b");
    scene.EndBatch();
    // Ending the batch gives a its create and enable before b gets either, rather than running all
    // creates first.
    EXPECT_EQ(calls, (std::vector<std::string>{"a.create", "a.enable", "b.create", "b.enable"}));
    calls.clear();

    // 0.02 s of simulated time: exactly one physics step.
    engine.Step(0.02f);
    // The first-frame call comes ahead of physics, and each phase passes over both objects before
    // the next phase starts.
    EXPECT_EQ(calls, (std::vector<std::string>{"a.first", "b.first", "a.physics", "b.physics", "a.frame", "b.frame",
                                               "a.after", "b.after"}));
    calls.clear();
    engine.Step(0.01f);  // not enough for a step
    EXPECT_EQ(calls, (std::vector<std::string>{"a.frame", "b.frame", "a.after", "b.after"}));
}

TEST_F(LifecycleTest, PhysicsStepsFollowSimulatedTimeAtSixtyFramesASecond) {
    scene.CreateObject("a")->AddComponent<Recorder>("a");
    int steps = 0;
    for (int i = 0; i < 60; ++i) {
        // Cleared every frame, otherwise physics calls from earlier frames would be counted again.
        calls.clear();
        engine.Step(1.0f / 60);
        for (auto& c : calls) steps += c == "a.physics";
    }
    // Sixty frames of 1/60 s make 1 s, and 1 s / 0.02 s gives 50 steps, so at least ten of the
    // frames run no physics at all.
    EXPECT_EQ(steps, 50);
    EXPECT_EQ(engine.GetTime().frameCount, 60u);
    EXPECT_NEAR(engine.GetTime().time, 1.0, 1e-5);
}

TEST_F(LifecycleTest, BatchDelaysCreatedCallsUntilFieldsAreSet) {
    scene.BeginBatch();
    auto* r = scene.CreateObject("a")->AddComponent<Recorder>("a");
    // Outside a batch the create call would already have run inside AddComponent and valueAtCreate
    // would be 0.
    r->value = 7;
    EXPECT_TRUE(calls.empty());
    scene.EndBatch();
    EXPECT_EQ(r->valueAtCreate, 7);
}

TEST_F(LifecycleTest, ComponentAddedAtRunTimeStartsBeforeItsFirstFrameNotDuringIt) {
    class Spawner : public Component {
    public:
        void OnFrame() override {
            // Adds the component in the middle of a frame pass: create and enable run at once,
            // while the first, frame and after calls wait for the next step.
            if (!spawned) GetScene().CreateObject("late")->AddComponent<Recorder>("late");
            spawned = true;
        }
        bool spawned = false;
    };
    scene.CreateObject("spawner")->AddComponent<Spawner>();
    // Steps of 0.001 s stay far below the 0.02 s physics step, so no physics entries appear in
    // either list.
    engine.Step(0.001f);
    EXPECT_EQ(calls, (std::vector<std::string>{"late.create", "late.enable"}));
    calls.clear();
    engine.Step(0.001f);
    EXPECT_EQ(calls, (std::vector<std::string>{"late.first", "late.frame", "late.after"}));
}

TEST_F(LifecycleTest, DestroyWaitsForTheEndOfTheFrameButWeakRefsClearAtOnce) {
    auto* o = scene.CreateObject("a");
    auto* r = o->AddComponent<Recorder>("a");
    engine.Step(0.001f);
    calls.clear();
    Weak<Object> weakObject(o);
    Weak<Recorder> weakRecorder(r);
    scene.Destroy(o);
    EXPECT_FALSE(weakObject);
    EXPECT_FALSE(weakRecorder);
    EXPECT_TRUE(calls.empty());
    engine.Step(0.001f);  // destroyed objects get no more frame calls
    EXPECT_EQ(calls, (std::vector<std::string>{"a.disable", "a.destroy"}));
    EXPECT_EQ(scene.FindObject("a"), nullptr);
}

TEST_F(LifecycleTest, DestroyImmediateRunsItsCallsNowAndTakesChildren) {
    auto* parent = scene.CreateObject("p");
    parent->AddComponent<Recorder>("p");
    auto* child = scene.CreateObject("c", parent);
    child->AddComponent<Recorder>("c");
    calls.clear();
    scene.DestroyImmediate(parent);
    // The parent's component gets both its calls before the child's gets any.
    EXPECT_EQ(calls, (std::vector<std::string>{"p.disable", "p.destroy", "c.disable", "c.destroy"}));
    EXPECT_EQ(scene.FindObject("c"), nullptr);
}

TEST_F(LifecycleTest, DeactivatingAParentDisablesChildrenAndReactivatingEnablesThem) {
    auto* parent = scene.CreateObject("p");
    auto* child = scene.CreateObject("c", parent);
    auto* r = child->AddComponent<Recorder>("c");
    calls.clear();
    parent->SetActive(false);
    EXPECT_FALSE(r->IsActiveAndEnabled());
    // A step long enough for physics and frame calls; that none of them show up in the final list
    // proves an inactive child gets none.
    engine.Step(0.02f);
    parent->SetActive(true);
    EXPECT_EQ(calls, (std::vector<std::string>{"c.disable", "c.enable"}));
}

TEST_F(LifecycleTest, ComponentOnInactiveObjectIsCreatedWhenFirstActivated) {
    auto* o = scene.CreateObject("a");
    // Deactivated before the component is added, since on an active object create would run
    // straight away.
    o->SetActive(false);
    o->AddComponent<Recorder>("a");
    EXPECT_TRUE(calls.empty());
    o->SetActive(true);
    EXPECT_EQ(calls, (std::vector<std::string>{"a.create", "a.enable"}));
}

TEST_F(LifecycleTest, ClearKeepsObjectsMarkedToSurviveLoads) {
    auto* kept = scene.CreateObject("kept");
    kept->KeepAcrossLoads();
    // Not marked itself; it survives the clear through its parent.
    scene.CreateObject("child", kept);
    scene.CreateObject("gone");
    scene.Clear();
    EXPECT_NE(scene.FindObject("kept"), nullptr);
    EXPECT_NE(scene.FindObject("child"), nullptr);
    EXPECT_EQ(scene.FindObject("gone"), nullptr);
}

TEST_F(LifecycleTest, TransformHierarchyAndPathLookup) {
    auto* root = scene.CreateObject("Player");
    auto* anchor = scene.CreateObject("Anchor", root);
    auto* impact = scene.CreateObject("ImpactParticles", anchor);
    auto* moving = scene.CreateObject("MovingParticles", impact);
    root->GetTransform().SetPosition({100, 50, 0});
    root->GetTransform().SetLocalScale({2, 2, 1});
    anchor->GetTransform().SetLocalPosition({10, 0, 0});
    root->GetTransform().SetRotation(90);
    EXPECT_EQ(root->GetTransform().Find("Anchor/ImpactParticles/MovingParticles"), &moving->GetTransform());
    EXPECT_EQ(root->GetTransform().Find("Anchor/Nope"), nullptr);
    Vec3 p = anchor->GetTransform().Position();  // (10,0) scaled by 2, rotated 90° -> (0, 20)
    // The root's position comes last: (0, 20) + (100, 50) = (100, 70).
    EXPECT_NEAR(p.x, 100, 1e-4);
    EXPECT_NEAR(p.y, 70, 1e-4);
    // Undoes the same steps backwards: (100, 70) less (100, 50) is (0, 20), turned back is (20,
    // 0), halved is (10, 0).
    Vec3 back = root->GetTransform().InverseTransformPoint(p);
    EXPECT_NEAR(back.x, 10, 1e-4);
    EXPECT_NEAR(back.y, 0, 1e-4);
    // A world position set under a turned and scaled parent has to read back unchanged.
    anchor->GetTransform().SetPosition({0, 0, 0});
    EXPECT_NEAR(anchor->GetTransform().Position().x, 0, 1e-4);
    EXPECT_NEAR(anchor->GetTransform().Position().y, 0, 1e-4);
}

TEST_F(LifecycleTest, FindsComponentsByTypeInterfaceAncestorsAndScene) {
    // Not a component itself, so finding it shows that lookups also match an interface a component
    // implements.
    struct Marker {
        virtual ~Marker() = default;
    };
    class Marked : public Component, public Marker {};
    auto* root = scene.CreateObject("root");
    auto* child = scene.CreateObject("child", root);
    auto* marked = root->AddComponent<Marked>();
    child->AddComponent<Recorder>("x");
    EXPECT_EQ(child->GetComponentInParent<Marker>(), marked);
    EXPECT_NE(root->GetComponentInChildren<Recorder>(), nullptr);
    EXPECT_EQ(scene.FindFirst<Marker>(), marked);
    child->SetActive(false);
    // Inactive objects are skipped unless the search is told to include them, as the next call
    // does.
    EXPECT_EQ(scene.FindFirst<Recorder>(), nullptr);
    EXPECT_NE(scene.FindFirst<Recorder>(true), nullptr);
}

// A sleeping component is out of its call list; woken, it is back in
// creation order: in the same pass when it comes after the one that woke it,
// from the next pass when it comes before.
TEST_F(LifecycleTest, ASleepingComponentWakesIntoItsPlaceInTheOrder) {
    class Sleeper : public Component {
    public:
        explicit Sleeper(std::string label) : label(std::move(label)) {}
        std::string label;
        Sleeper* wakes = nullptr;
        bool sleepNow = false;
        // The label is recorded before going to sleep, so the pass that puts a component to sleep
        // still lists it. Both requests are reset after use and act once.
        void OnFrame() override {
            calls.push_back(label);
            if (wakes) wakes->WakeCalls(kFrameCall);
            wakes = nullptr;
            if (sleepNow) SleepCalls(kFrameCall);
            sleepNow = false;
        }
    };
    auto* a = scene.CreateObject("a")->AddComponent<Sleeper>("a");
    auto* b = scene.CreateObject("b")->AddComponent<Sleeper>("b");
    auto* c = scene.CreateObject("c")->AddComponent<Sleeper>("c");
    engine.Step(0.01f);
    a->sleepNow = b->sleepNow = true;
    // a and b still run in this pass and fall asleep during it; the next one shows the effect.
    engine.Step(0.01f);
    calls.clear();
    engine.Step(0.01f);
    EXPECT_EQ(calls, (std::vector<std::string>{"c"}));
    EXPECT_EQ(a->SleepingCalls(), Component::kFrameCall);

    calls.clear();
    c->wakes = a;  // before c: from the next pass
    engine.Step(0.01f);
    EXPECT_EQ(calls, (std::vector<std::string>{"c"}));
    calls.clear();
    a->wakes = b;  // after a: in this pass
    engine.Step(0.01f);
    // a, woken in the pass before, runs first and wakes b before the pass gets there.
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b", "c"}));
    calls.clear();
    // Nothing is woken here, which shows that a and b stay awake.
    engine.Step(0.01f);
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b", "c"}));
}

}  // namespace
}  // namespace sq
