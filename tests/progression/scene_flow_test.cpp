// The game's flow through its scene list: the placeholder scenes say what
// they will be and lead on, the start walks to the first level, and a
// scripted run goes through three levels with the debug keys, pauses, dies
// and reloads while its dumps show the game's state and the saved records.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "FlowRig.h"
#include "ShippedLevels.h"
#include "platform/Log.h"
#include "platform/StateDump.h"
#include "progression/LevelManager.h"
#include "progression/ScenePlaceholder.h"

namespace sq {
namespace {

using test::FlowRig;

nlohmann::json DumpOf(Engine& engine) {
    StateDump root;
    engine.Dump(root);
    return nlohmann::json::parse(root.ToJson());
}

bool Settled(FlowRig& rig) { return !rig.gm->LoadingScene && rig.gm->BlackOverlayColor().a <= 0; }

TEST(FlowScenes, EveryPlaceholderSaysWhatItWillBeAndLeadsToAListedScene) {
    const std::vector<std::string> levels = ShippedLevels();
    int placeholders = 0;
    for (const ShippedScene& scene : ShippedScenes()) {
        if (std::find(levels.begin(), levels.end(), scene.name) != levels.end()) continue;
        FlowRig rig("placeholder");
        LogCapture log;
        ASSERT_TRUE(rig.Load(scene.name)) << scene.name;
        rig.Frames(2);
        EXPECT_EQ(rig.GetScene().Name(), scene.name);
        EXPECT_EQ(log.Count(LogLevel::Error) + log.Count(LogLevel::Warning), 0) << scene.name;
        auto* placeholder = rig.GetScene().FindFirst<ScenePlaceholder>();
        ASSERT_NE(placeholder, nullptr) << scene.name << " is neither a level nor a placeholder";
        EXPECT_FALSE(placeholder->Title.empty()) << scene.name;
        EXPECT_FALSE(placeholder->Description.empty()) << scene.name;
        EXPECT_GE(rig.engine->SceneIndex(placeholder->Destination()), 0)
            << scene.name << " leads to \"" << placeholder->Destination() << "\"";
        ++placeholders;
    }
    EXPECT_EQ(placeholders, 10);
}

// The first run from the first scene of the list: it reads the saved game,
// the logos pass by themselves, two presses of Jump reach the first level.
TEST(FlowScenes, TheStartWalksToTheFirstLevel) {
    FlowRig rig("start");
    std::vector<std::string> loaded;
    rig.gm->OnTransitionScene.Subscribe([&](const std::string& scene) { loaded.push_back(scene); });
    ASSERT_TRUE(rig.Load(rig.engine->SceneNames().front()));
    EXPECT_EQ(rig.GetScene().Name(), "GAME STARTS HERE");
    EXPECT_EQ(rig.gm->CurrentState(), GameState::Logos) << "the saved game was not read";
    rig.FramesUntil([&] { return rig.GetScene().Name() == "StartGame" && Settled(rig); }, 900);
    EXPECT_EQ(rig.GetScene().Name(), "StartGame");
    EXPECT_EQ(rig.gm->CurrentState(), GameState::NewGame) << "the logos did not settle the game's state";
    EXPECT_TRUE(rig.gm->DidStartNewGame);

    rig.Tap("jump");
    rig.FramesUntil([&] { return rig.GetScene().Name() == "ChossenLevel" && Settled(rig); });
    EXPECT_EQ(rig.gm->CurrentState(), GameState::Playing);
    rig.Tap("Return");
    rig.FramesUntil([&] { return rig.GetScene().Name() == "Sandbox" && Settled(rig); });
    EXPECT_NE(rig.Player(), nullptr);
    EXPECT_EQ(loaded, (std::vector<std::string>{"Logos", "StartGame", "ChossenLevel", "Sandbox"}));
}

// The tour: three levels by the debug keys, a pause, a death and
// its reload; at each step the dump tells the game's state and the record.
TEST(FlowScenes, ADebugTourThroughThreeLevelsPausesDiesAndReloads) {
    FlowRig rig("tour");
    ASSERT_TRUE(rig.Load("Sandbox"));
    rig.Frames(2);
    struct Step {
        std::string what;
        nlohmann::json dump;
    };
    std::vector<Step> steps;
    auto note = [&](std::string what) { steps.push_back({std::move(what), DumpOf(*rig.engine)}); };
    auto settle = [&] { rig.FramesUntil([&] { return Settled(rig); }); };

    rig.Play("0 down Left Ctrl\n0 down Left Alt\n1 down D\n2 up D\n2 up Left Alt\n2 up Left Ctrl");
    rig.Frames(3);
    note("debug on");
    rig.Play("0 down right\n40 up right");
    rig.Frames(20);
    rig.Tap("Escape");
    note("paused");
    rig.Frames(30);
    note("still paused");
    rig.Tap("Escape");
    note("resumed");
    rig.Frames(30);
    rig.Tap("Tab");
    note("leaving Sandbox");
    settle();
    note("in Playground");
    rig.Tap("Tab");
    settle();
    note("in Mechanisms1");
    rig.Player()->Die(Color{0.6f, 0.8f, 1, 1});
    rig.FramesUntil([&] { return rig.gm->LoadingScene; });
    note("dead, reloading");
    settle();
    note("reloaded");
    rig.Tap("Backspace");
    settle();
    note("back in Playground");

    struct Expect {
        const char* scene;
        const char* state;
        bool paused;
        bool loading;
        int records;  // in the level file
    };
    const std::vector<Expect> expected = {
        {"Sandbox", "NewGame", false, false, 1},        {"Sandbox", "Paused", true, false, 1},
        {"Sandbox", "Paused", true, false, 1},          {"Sandbox", "Playing", false, false, 1},
        {"Sandbox", "Playing", false, true, 1},         {"Playground", "Playing", false, false, 2},
        {"Mechanisms1", "Playing", false, false, 3},    {"Mechanisms1", "Playing", false, true, 3},
        {"Mechanisms1", "Playing", false, false, 3},    {"Playground", "Playing", false, false, 3},
    };
    ASSERT_EQ(steps.size(), expected.size());
    for (size_t i = 0; i < steps.size(); ++i) {
        const nlohmann::json& d = steps[i].dump;
        const Expect& e = expected[i];
        SCOPED_TRACE(steps[i].what);
        ASSERT_TRUE(d.contains("game"));
        EXPECT_EQ(d["game"]["scene"], e.scene);
        EXPECT_EQ(d["game"]["state"], e.state);
        EXPECT_EQ(d["game"]["paused"], e.paused);
        EXPECT_EQ(d["game"]["loading"], e.loading);
        EXPECT_EQ(d["game"]["devKeys"], true);
        ASSERT_TRUE(d.contains("level"));
        EXPECT_EQ(d["level"]["Name"], e.scene);
        EXPECT_EQ(d["levelFile"]["records"], e.records);
    }
    // Time stood still through the pause.
    EXPECT_EQ(steps[1].dump["time"], steps[2].dump["time"]);
    EXPECT_EQ(steps[1].dump["player"]["position"], steps[2].dump["player"]["position"]);
}

}  // namespace
}  // namespace sq
