// The animator plays the shipped door: a trigger starts its opening, whose
// track moves the door and whose event fires on its frame, the end goes on
// to the next state, stray triggers are dropped, and bad files are refused
// with the place at fault.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "ScratchFolder.h"
#include "platform/Animator.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Scene.h"

namespace sq {
namespace {

constexpr float kFrame = 1.0f / 60;

struct DoorRig {
    DoorRig() : engine(Options()) {
        Object* door = engine.GetScene().CreateObject("door");
        door->GetTransform().SetPosition({300, 50, 0});
        animator = door->AddComponent<Animator>();
        animator->Controller = "Door";
        animator->OnCreate();  // reads the controller now that the field is set
        animator->EventFired.Subscribe([this](const std::string& e) { log.push_back(Frame() + " " + e); });
        animator->StateFinished.Subscribe([this](const std::string& s) { log.push_back(Frame() + " end " + s); });
    }
    static EngineOptions Options() {
        EngineOptions o;
        o.assetsDir = SQUIDGE_SOURCE_DIR "/assets";
        o.dataDir = ScratchFolder() + "/squidge-animator";
        return o;
    }
    std::string Frame() { return std::to_string(frames); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            ++frames;
            engine.Step(kFrame);
        }
    }
    Vec3 Position() { return animator->GetTransform().Position(); }
    Engine engine;
    Animator* animator = nullptr;
    std::vector<std::string> log;
    int frames = 0;
};

TEST(AnimatorTest, ATriggerPlaysItsTrackFiresItsEventOnItsFrameAndGoesOnAtTheEnd) {
    DoorRig rig;
    ASSERT_EQ(rig.animator->State(), "Closed");
    rig.Frames(5);
    rig.animator->SetTrigger("open");
    rig.Frames(15);  // a quarter of a second into the half-second opening
    EXPECT_EQ(rig.animator->State(), "Opening");
    const float k = Ease(EaseType::QuadOut, 0.5f);
    EXPECT_NEAR(rig.Position().y, 50 + 120 * k, 0.01);
    EXPECT_EQ(rig.Position().x, 300);
    rig.Frames(15);
    // 0.45 s is the 27th frame of the opening (frames 6 to 35), its end the 30th.
    EXPECT_EQ(rig.log, (std::vector<std::string>{"32 clank", "35 end Opening"}));
    EXPECT_EQ(rig.animator->State(), "Open");
    EXPECT_NEAR(rig.Position().y, 170, 1e-3);
}

TEST(AnimatorTest, StrayTriggersAreDroppedAndAnyStateTriggersWorkEverywhere) {
    DoorRig rig;
    rig.animator->SetTrigger("close");  // nothing to close yet
    rig.Frames(2);
    rig.animator->SetTrigger("open");
    rig.Frames(40);
    EXPECT_EQ(rig.animator->State(), "Open");  // the early "close" did not linger
    rig.animator->SetTrigger("reset");
    rig.Frames(1);
    EXPECT_EQ(rig.animator->State(), "Closed");
    EXPECT_NEAR(rig.Position().y, 50, 1e-3);
}

TEST(AnimatorTest, ALoopingStateFiresItsEventsEveryLap) {
    Engine engine{EngineOptions{}};
    Animator* a = engine.GetScene().CreateObject("a")->AddComponent<Animator>();
    AnimatorController c;
    AnimatorState s;
    s.name = "Spin";
    s.clip.loop = true;
    s.clip.length = 0.5f;
    s.clip.events = {{0, "start"}, {0.25f, "half"}};
    c.states.push_back(s);
    c.initial = "Spin";
    std::vector<std::string> fired;
    a->EventFired.Subscribe([&](const std::string& e) { fired.push_back(e); });
    a->SetController(c);
    a->Advance(1.3);  // one long step: two whole laps and a bit
    EXPECT_EQ(fired, (std::vector<std::string>{"start", "half", "start", "half", "start", "half"}));
    EXPECT_NEAR(a->StateTime(), 0.3, 1e-9);
}

TEST(AnimatorTest, BadControllersAreRefusedNamingThePlace) {
    struct Case {
        const char* json;
        const char* expected;
    };
    const Case cases[] = {
        {R"({"states": {"A": {"on": {"go": "B"}}}})", "state A: trigger \"go\": no state \"B\""},
        {R"({"states": {"A": {"next": "Nowhere"}}})", "state A: next: no state \"Nowhere\""},
        {R"({"states": {"A": {"position": [[0, [1]]]}}})", "state A: position: key 1: expected [x, y]"},
        {R"({"states": {"A": {"rotation": [[0, 1, "Wobbly"]]}}})", "unknown ease"},
        {R"({"states": {"A": {}}, "initial": "B"})", "initial: no state \"B\""},
        {R"({"states": {}})", "expected an object with \"states\""},
        {R"({"states": {"A": {"loop": "yes"}}})", "type"},
    };
    const std::string path = ScratchFolder() + "/bad_controller.json";
    for (const Case& c : cases) {
        std::ofstream(path) << c.json;
        auto read = ReadAnimatorController(path);
        ASSERT_FALSE(read.ok()) << c.json;
        const std::string error = read.error().Describe();
        EXPECT_NE(error.find(path), std::string::npos) << error;
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace sq
