// Skeletons: the shipped butterfly and gate pose their bones, loop and end
// their animations with their events and completions, switch skins and
// hide slots, draw in one batch, and bad files are refused with the place.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "ScratchFolder.h"
#include "platform/Engine.h"
#include "platform/Render.h"
#include "platform/Scene.h"
#include "platform/SkeletonAnimation.h"

namespace sq {
namespace {

// Loads skeletons into a full engine and checks bone placement, animation events, skins and drawn
// pixels, then feeds malformed files to the reader. One rig builds the camera and the skeleton
// object, and gathers events and completions in a single log, so their relative order can be
// compared. Tests step the rig for timing, query the component for bones and slots, or render and
// read a pixel back. The malformed files bypass the rig and go straight to ReadSkeleton.
constexpr float kFrame = 1.0f / 60;

// Holds an engine with a camera and one skeleton object, placed off the origin and turned 90
// degrees so that a bone calculation which ignores the object's transform gives a wrong answer.
// The event handlers capture this, so a rig must stay where it was built and not be copied or
// moved.
struct SkeletonRig {
    explicit SkeletonRig(const char* skeleton, const char* animation, bool loop) : engine(Options()) {
        Object* cam = engine.GetScene().CreateObject("camera");
        cam->SetTag("MainCamera");
        // The size is half the visible height: 200 gives 400 units from top to bottom, which the
        // pixel test relies on for its scale.
        cam->AddComponent<Camera>()->orthographicSize = 200;
        Object* o = engine.GetScene().CreateObject(skeleton);
        o->GetTransform().SetPosition({20, 10, 0});
        o->GetTransform().SetRotation(90);
        s = o->AddComponent<SkeletonAnimation>();
        s->Skeleton = skeleton;
        s->Animation = animation;
        s->Loop = loop;
        // Called by hand once the fields are set, so the skeleton can be queried straight away;
        // the bone test never steps a frame.
        s->OnCreate();
        // Both handlers write to the same log, which is what lets a test check that events come
        // before the completion of their lap.
        s->Complete.Subscribe([this](const std::string& a) { log.push_back("complete " + a); });
        s->EventFired.Subscribe([this](const std::string& e) { log.push_back(e); });
    }
    // Static because it runs while the engine member is being initialised, before the rest of the
    // rig exists.
    static EngineOptions Options() {
        EngineOptions o;
        o.assetsDir = SQUIDGE_SOURCE_DIR "/assets";
        o.dataDir = ScratchFolder() + "/squidge-skeleton";
        return o;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Step(kFrame);
    }
    Engine engine;
    SkeletonAnimation* s = nullptr;
    std::vector<std::string> log;
};

TEST(SkeletonTest, BonesChainTheirParentsAndTheObjectsTurn) {
    SkeletonRig rig("Butterfly", "", true);
    Vec2 head;
    float rotation = 0;
    // A quarter turn left maps (0, 16) to (-16, 0), so the head lands at (4, 10).
    ASSERT_TRUE(rig.s->BoneWorld("head", head, rotation));
    // The head sits 16 up the body; the object is turned a quarter left.
    EXPECT_NEAR(head.x, 20 - 16, 1e-3);
    EXPECT_NEAR(head.y, 10, 1e-3);
    ASSERT_TRUE(rig.s->BoneWorld("wingL", head, rotation));
    // The object's 90 degrees plus 10 from the bone chain.
    EXPECT_NEAR(rotation, 100, 1e-3);
    EXPECT_FALSE(rig.s->BoneWorld("tail", head, rotation));
}

TEST(SkeletonTest, ALoopingAnimationCompletesEveryLapAndFiresItsEvents) {
    SkeletonRig rig("Butterfly", "fly", true);
    // At 60 frames a second the laps finish on frames 29 and 58, and a third would need frame 87,
    // so exactly two completions are due.
    rig.Frames(60);  // a second: laps end at 0.48 and 0.96
    EXPECT_EQ(rig.log, (std::vector<std::string>{"flap", "flap", "complete fly", "flap", "flap", "complete fly"}));
}

TEST(SkeletonTest, AOneShotEndsOnceHidesWhatItHidesAndASkinChangesTheParts) {
    SkeletonRig rig("Gate", "open", false);
    EXPECT_EQ(rig.s->SlotAttachment("lock"), "lock");
    // Ten frames are about 0.17 s, by which time the animation has taken the lock out of its slot.
    rig.Frames(10);
    EXPECT_EQ(rig.s->SlotAttachment("lock"), "");
    // This makes 70 frames in all, well past the end, so a one-shot that wrongly repeated its
    // event or completion would show up in the log.
    rig.Frames(60);
    EXPECT_EQ(rig.log, (std::vector<std::string>{"opened", "complete open"}));
    EXPECT_FALSE(rig.s->SetSkin("winter"));
    EXPECT_EQ(rig.s->Skin, "default");
    // A refused name must leave the current animation in place, just as the refused skin above
    // leaves the default one.
    EXPECT_FALSE(rig.s->SetAnimation(0, "explode", false));
    EXPECT_EQ(rig.s->CurrentAnimation(), "open");
    EXPECT_TRUE(rig.s->SetAnimation(0, "closed", true));
}

TEST(SkeletonTest, EveryPartDrawsInOneBatchAndTheSkinShowsInThePixels) {
    SkeletonRig rig("Butterfly", "", true);
    // Undoes the rig's offset and turn so that skeleton units match world units around the middle
    // of the screen.
    rig.s->GetTransform().SetRotation(0);
    rig.s->GetTransform().SetPosition({0, 0, 0});
    // Renders afresh on each call, so a skin change made in between is visible. The check inside
    // is an EXPECT because an ASSERT cannot be used in a function that returns a value.
    auto wingPixel = [&] {
        rig.engine.Render();
        std::vector<uint8_t> rgba;
        EXPECT_TRUE(rig.engine.GetRender().ReadPixels(rgba));
        // The left wing's middle, (-24, 10) units: 720 / 400 pixels a unit.
        const float ppu = 720.0f / 400;
        // World up is towards smaller rows, hence the minus on y. At 1.8 pixels a unit this gives
        // x = 640 - 43.2, cut to 596, and y = 360 - 18 = 342.
        const int x = static_cast<int>(640 - 24 * ppu), y = static_cast<int>(360 - 10 * ppu);
        // Rows are 1280 pixels of four bytes: (342 * 1280 + 596) * 4 = 1753424.
        const size_t i = (static_cast<size_t>(y) * 1280 + static_cast<size_t>(x)) * 4;
        return Color{rgba[i] / 255.0f, rgba[i + 1] / 255.0f, rgba[i + 2] / 255.0f, 1};
    };
    const Color pink = wingPixel();
    // The count belongs to the render just made inside wingPixel, so it must be read before the
    // next call.
    EXPECT_EQ(rig.engine.GetRender().Stats().drawCalls, 1);
    EXPECT_GT(pink.r, 0.9f);
    EXPECT_LT(pink.g, 0.7f);
    ASSERT_TRUE(rig.s->SetSkin("swamp"));
    const Color green = wingPixel();
    EXPECT_GT(green.g, 0.8f);
    EXPECT_LT(green.r, 0.7f);
}

TEST(SkeletonTest, BadSkeletonsAreRefusedNamingThePlace) {
    struct Case {
        const char* json;
        const char* expected;
    };
    const Case cases[] = {
        {R"({"bones": [{"name": "a", "parent": "b"}, {"name": "b"}]})", "bone a: the parent must be a bone listed before it"},
        {R"({"bones": [{"name": "a"}, {"name": "a"}]})", "bone a: every bone needs its own name"},
        {R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "x"}]})", "slot s: no bone \"x\""},
        {R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "a"}],
             "skins": {"default": {"s": {"p": {"shape": "star"}}}}})", "skin default, slot s, part p: unknown shape"},
        {R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "a"}],
             "skins": {"default": {"s": {"p": {"points": [[0, 0], [1, 1]]}}}}})", "three or more points"},
        {R"({"bones": [{"name": "a"}], "animations": {"go": {"bones": {"a": {"rotate": [[0, "x"]]}}}}})",
         "animation go, bone a, rotate: key 1: expected a number"},
        {R"({"bones": [{"name": "a"}], "animations": {"go": {"bones": {"z": {}}}}})", "animation go, bone z: no such bone"},
        {R"({"bones": []})", "expected an object with a list of \"bones\""},
    };
    const std::string path = ScratchFolder() + "/bad_skeleton.json";
    for (const Case& c : cases) {
        // The stream is a temporary that closes at the end of this statement, so the text is on
        // disk before it is read. Each pass truncates the file left by the one before.
        std::ofstream(path) << c.json;
        auto read = ReadSkeleton(path);
        ASSERT_FALSE(read.ok()) << c.json;
        const std::string error = read.error().Describe();
        // Only a fragment has to match, which leaves the rest of the message free to change.
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace sq
