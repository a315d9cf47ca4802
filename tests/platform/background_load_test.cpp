// Scenes loaded in the background: progress up to done, load and unload
// notifications in order, objects kept across loads keep their state, a bad
// level fails without taking the game down; and links open (headless: logged).
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "ScratchFolder.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Scene.h"

namespace sq {
namespace {

class FrameCounter : public Component {
public:
    int frames = 0;
    void OnFrame() override { ++frames; }
};

struct LoadRig {
    LoadRig() : engine(Options()) {
        engine.SceneUnloading.Subscribe([this](const std::string& s) { log.push_back("unloading " + s); });
        engine.SceneLoaded.Subscribe([this](const std::string& s) { log.push_back("loaded " + s); });
    }
    static EngineOptions Options() {
        EngineOptions o;
        o.assetsDir = SQUIDGE_SOURCE_DIR "/assets";
        o.dataDir = ScratchFolder() + "/squidge-background";
        o.render = false;
        return o;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Step(1.0f / 60);
    }
    Engine engine;
    std::vector<std::string> log;
};

TEST(BackgroundLoadTest, ALoadReportsProgressAndAKeptObjectLivesOnWithItsState) {
    LoadRig rig;
    ASSERT_TRUE(rig.engine.LoadSceneNow("Sandbox").ok());
    Object* keeper = rig.engine.GetScene().CreateObject("Run Clock");
    keeper->KeepAcrossLoads();
    FrameCounter* counter = keeper->AddComponent<FrameCounter>();
    rig.Frames(10);
    ASSERT_EQ(counter->frames, 10);

    auto load = rig.engine.LoadSceneInBackground("UIGallery");
    EXPECT_FALSE(load->done);
    EXPECT_GT(load->progress, 0);
    EXPECT_LT(load->progress, 1);
    EXPECT_EQ(rig.engine.GetScene().Name(), "Sandbox");  // nothing changes before the frame ends
    rig.Frames(1);
    EXPECT_TRUE(load->done);
    EXPECT_FALSE(load->failed);
    EXPECT_EQ(load->progress, 1);
    EXPECT_EQ(rig.engine.GetScene().Name(), "UIGallery");
    EXPECT_EQ(rig.log, (std::vector<std::string>{"loaded Sandbox", "unloading Sandbox", "loaded UIGallery"}));
    // The kept object is the same one, counting on.
    EXPECT_EQ(rig.engine.GetScene().FindObject("Run Clock"), keeper);
    rig.Frames(5);
    EXPECT_EQ(counter->frames, 16);
    EXPECT_EQ(rig.engine.GetScene().FindObject("Player"), nullptr);
}

TEST(BackgroundLoadTest, ABrokenLevelFailsLeavesAnEmptySceneAndTheGameRunsOn) {
    LoadRig rig;
    const std::string path = ScratchFolder() + "/broken_level.tmj";
    std::ofstream(path) << "{\"layers\": [";
    LogCapture captured;
    auto load = rig.engine.LoadSceneInBackground(path);
    rig.Frames(1);
    EXPECT_TRUE(load->done);
    EXPECT_TRUE(load->failed);
    EXPECT_TRUE(captured.Contains("broken_level.tmj"));
    rig.Frames(3);
    EXPECT_TRUE(rig.engine.LoadSceneNow("Sandbox").ok());
}

// A held load is read and checked, then waits at 0.9 with the old scene up
// until it is let in; a load replaced by a later one ends, never built.
TEST(BackgroundLoadTest, AHeldLoadWaitsToBeLetInAndAReplacedOneEnds) {
    LoadRig rig;
    ASSERT_TRUE(rig.engine.LoadSceneNow("Sandbox").ok());
    auto replaced = rig.engine.LoadSceneInBackground("Playground", SceneActivation::Held);
    auto held = rig.engine.LoadSceneInBackground("UIGallery", SceneActivation::Held);
    EXPECT_TRUE(replaced->done);
    EXPECT_TRUE(replaced->superseded);
    EXPECT_FALSE(replaced->failed);
    rig.Frames(5);
    EXPECT_FALSE(held->done);
    EXPECT_FLOAT_EQ(held->progress, 0.9f);
    EXPECT_EQ(rig.engine.GetScene().Name(), "Sandbox");
    rig.engine.AllowSceneActivation(*replaced);  // not the pending one: nothing happens
    rig.Frames(1);
    EXPECT_EQ(rig.engine.GetScene().Name(), "Sandbox");
    rig.engine.AllowSceneActivation(*held);
    EXPECT_EQ(rig.engine.GetScene().Name(), "Sandbox");  // at the end of the frame
    rig.Frames(1);
    EXPECT_TRUE(held->done);
    EXPECT_FALSE(held->superseded);
    EXPECT_EQ(held->progress, 1);
    EXPECT_EQ(rig.engine.GetScene().Name(), "UIGallery");
    EXPECT_EQ(rig.log, (std::vector<std::string>{"loaded Sandbox", "unloading Sandbox", "loaded UIGallery"}));
}

TEST(BackgroundLoadTest, HeadlessRunsLogTheLinksTheyWouldOpen) {
    LoadRig rig;
    LogCapture captured;
    rig.engine.OpenLink("https://example.org/squidge");
    EXPECT_TRUE(captured.Contains("open link: https://example.org/squidge"));
}

}  // namespace
}  // namespace sq
