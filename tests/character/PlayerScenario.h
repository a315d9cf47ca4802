#pragma once
// The player on a tiny level (tests/fixtures/character/levels), driven the
// way a player drives it: device events fed into the engine's input at the
// start of each frame, before the player reads them.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "ScratchFolder.h"
#include "character/Character2DPhysics.h"
#include "character/CharacterBehaviour.h"
#include "character/CharacterInput.h"
#include "character/Joystick.h"
#include "character/TouchControls.h"
#include "core/GameActions.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Prefabs.h"
#include "platform/Preferences.h"
#include "platform/Scene.h"

namespace sq::testing {

constexpr float kDt = 1.0f / 60;
constexpr float kFloor = 100;  // the fixtures' main floor

// Runs first in every frame (it is created before the player): feeds the
// frame's device events, so that they count as pressed this frame.
class InputDriver : public Component {
public:
    std::function<void(uint64_t frame, Input& input)> feed;
    void OnFrame() override {
        if (feed) feed(GetTime().frameCount, GetEngine().GetInput());
    }
};

// Input drivers for PlayerScenario::Drive. Hold holds `action` from frame `from` to frame `to` (exclusive).
inline std::function<void(int, Input&)> Hold(Action action, int from, int to) {
    return [=](int f, Input& in) {
        if (f == from) in.SetAction(action, true);
        if (f == to) in.SetAction(action, false);
    };
}

// A dash toward `direction`: the direction and the dash key held together
// from frame `from` to frame `to` (exclusive).
inline std::function<void(int, Input&)> DashToward(Action direction, int from, int to) {
    return [=](int f, Input& in) {
        if (f == from) {
            in.SetAction(direction, true);
            in.SetAction(Action::Dash, true);
        }
        if (f == to) {
            in.SetAction(direction, false);
            in.SetAction(Action::Dash, false);
        }
    };
}

// Runs two input drivers on the same frames.
inline std::function<void(int, Input&)> Together(std::function<void(int, Input&)> a, std::function<void(int, Input&)> b) {
    return [a = std::move(a), b = std::move(b)](int f, Input& in) {
        a(f, in);
        b(f, in);
    };
}

class PlayerScenario : public ::testing::Test {
protected:
    std::unique_ptr<Engine> engine;
    CharacterBehaviour* player = nullptr;
    Character2DPhysics* physics = nullptr;
    CharacterInput* input = nullptr;
    Joystick* joystick = nullptr;
    TouchControls* controls = nullptr;
    InputDriver* driver = nullptr;

    // Set to load again onto the data the last run left (a second visit).
    bool keepDataDir = false;

    // The test's data folder (preferences, the level file).
    static std::string DataPath() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "." + info->name();
        for (char& c : name)
            if (c == '/') c = '_';
        return ScratchFolder() + "/squidge-player-" + name;
    }
    // The same, emptied first unless keepDataDir.
    std::string DataDir() const {
        const std::string dir = DataPath();
        if (!keepDataDir) std::filesystem::remove_all(dir);
        return dir;
    }

    // `prefs` runs on the fresh preferences before the level loads.
    void Load(const std::string& level, Vec3 at, const std::function<void(Preferences&)>& prefs = {},
              bool render = false) {
        LoadPath(std::string(SQUIDGE_FIXTURES) + "/character/levels/" + level + ".tmj", at, prefs, render);
    }
    // A level file anywhere (another folder's fixtures).
    void LoadPath(const std::string& levelPath, Vec3 at, const std::function<void(Preferences&)>& prefs = {},
                  bool render = false) {
        EngineOptions options;
        options.render = render;
        options.assetsDir = SQUIDGE_SOURCE_DIR "/assets";
        options.dataDir = DataDir();
        engine = std::make_unique<Engine>(options);
        if (prefs) prefs(engine->GetPrefs());
        const auto loaded = engine->LoadSceneNow(levelPath);
        ASSERT_TRUE(loaded.ok()) << loaded.error().Describe();
        Scene& scene = engine->GetScene();
        driver = scene.CreateObject("Input Driver")->AddComponent<InputDriver>();
        auto made = InstantiatePrefab(SQUIDGE_SOURCE_DIR "/assets", "Player", scene, nullptr, at);
        ASSERT_TRUE(made.ok()) << made.error().Describe();
        player = made.value()->GetComponent<CharacterBehaviour>();
        physics = made.value()->GetComponent<Character2DPhysics>();
        input = made.value()->GetComponent<CharacterInput>();
        ASSERT_TRUE(player && physics && input);
        joystick = player->GetJoystick();
        ASSERT_NE(joystick, nullptr);
        controls = joystick->GetComponentInParent<TouchControls>();
        ASSERT_NE(controls, nullptr);
    }

    // Lands the blob and lets it settle.
    void Settle() {
        for (int i = 0; i < 600 && !(physics->Grounded && physics->Velocity.y == 0); ++i) Step();
        Frames(5);
        ASSERT_TRUE(physics->Grounded);
    }

    void Step() {
        engine->Step(kDt);
        ASSERT_TRUE(IsFinite(Position()) && IsFinite(physics->Velocity));
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Step();
    }
    // Frames until `done` (at most `limit`); the number run, or -1.
    int FramesUntil(const std::function<bool()>& done, int limit) {
        for (int i = 1; i <= limit; ++i) {
            Step();
            if (done()) return i;
        }
        return -1;
    }

    uint64_t Frame() const { return engine->GetTime().frameCount; }
    Vec3 Position() const { return physics->GetTransform().Position(); }
    Vec3 Anchor() const { return player->AnchorPosition(); }

    // Feeds `events` on the frames it returns true for; relative to now.
    void Drive(std::function<void(int frame, Input&)> events) {
        const uint64_t start = Frame();
        driver->feed = [start, events = std::move(events)](uint64_t frame, Input& in) {
            events(static_cast<int>(frame - start), in);
        };
    }

    // Screen pixels (y down) of a UI point (y up).
    Vec2 Screen(Vec2 ui) const { return {ui.x, 720 - ui.y}; }
    Vec2 StickScreen(Vec2 offset) const { return Screen(controls->JoystickUiCentre() + offset); }
};

}  // namespace sq::testing
