#pragma once
// A shipped level played with its recorded solution (assets/levels/NAME.input),
// frame by frame, with the blob's centre checked against solid terrain at
// every frame and the state dump read at the frames a test stops at. Each
// test has its own data folder (ctest runs them side by side); a second
// Start in one test plays on what the first left (a second visit).
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "ScratchFolder.h"
#include "../soak/SoakBot.h"
#include "character/CharacterBehaviour.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Scene.h"
#include "platform/StateDump.h"

namespace sq::testing {

class LevelReplay : public ::testing::Test {
protected:
    // Loads `level` with its solution attached, or with no input.
    void Start(const std::string& level, bool withSolution = true) {
        level_ = level;
        frames = 0;
        if (dataDir.empty()) {
            dataDir = ScratchFolder() + "/squidge-" + level + "-" +
                      ::testing::UnitTest::GetInstance()->current_test_info()->name();
            std::filesystem::remove_all(dataDir);
        }
        EngineOptions options;
        options.headless = true;
        options.render = true;  // screenshots only
        options.assetsDir = SQUIDGE_SOURCE_DIR "/assets";
        options.dataDir = dataDir;
        engine = std::make_unique<Engine>(options);
        const auto loaded = engine->LoadSceneNow(level);
        ASSERT_TRUE(loaded.ok()) << loaded.error().Describe();
        if (!withSolution) return;
        auto script = InputScript::Load(SQUIDGE_SOURCE_DIR "/assets/levels/" + level + ".input");
        ASSERT_TRUE(script.ok()) << script.error().Describe();
        input = script.value();
        engine->AttachInputScript(&input);
    }

    // Plays up to `frame`, then reads the dump. With `mustStayAlive` the
    // blob may not die on the way (a death reloads the level).
    void RunTo(int frame) {
        while (frames < frame) {
            engine->Step(1.0f / 60.0f);
            ++frames;
            CharacterBehaviour* player = CharacterBehaviour::Instance(engine->GetScene());
            ASSERT_NE(player, nullptr) << "no player at frame " << frames;
            if (mustStayAlive) {
                ASSERT_FALSE(player->IsDead()) << "the blob died at frame " << frames;
            }
            EXPECT_FALSE(soak::CentreInsideTerrain(*engine, *player->PhysicsBody(), scratch))
                << "the blob's centre is inside solid at frame " << frames;
        }
        StateDump root;
        engine->Dump(root);
        dump = nlohmann::json::parse(root.ToJson(-1));
    }

    const nlohmann::json& Player() const { return dump["player"]; }
    float PlayerX() const { return Player()["position"][0].get<float>(); }
    float PlayerY() const { return Player()["position"][1].get<float>(); }
    // The dump's mechanisms entry named `name` (and of `kind`, when given:
    // a moving laser has two entries, its laser's and its mover's).
    nlohmann::json Mechanism(const std::string& name, const std::string& kind = {}) const {
        for (const auto& m : dump["mechanisms"])
            if (m["name"] == name && (kind.empty() || m["kind"] == kind)) return m;
        ADD_FAILURE() << kind << " " << name << " is not in the dump's mechanisms";
        return {};
    }
    // The entry of the dump's `section` whose `key` is `name`.
    nlohmann::json Named(const char* section, const std::string& key, const std::string& name) const {
        for (const auto& m : dump[section])
            if (m[key] == name) return m;
        ADD_FAILURE() << name << " is not in the dump's " << section;
        return {};
    }
    // A screenshot of this frame in the test's temp folder.
    void Shot(const std::string& what) {
        const std::string path =
            ::testing::TempDir() + "/" + level_ + "_" + std::to_string(frames) + "_" + what + ".png";
        engine->Render();
        EXPECT_TRUE(engine->SaveScreenshot(path)) << path;
    }

    std::string dataDir;
    std::unique_ptr<Engine> engine;
    InputScript input;
    int frames = 0;
    nlohmann::json dump;
    bool mustStayAlive = false;

private:
    std::vector<Collider*> scratch;
    std::string level_;
};

}  // namespace sq::testing
