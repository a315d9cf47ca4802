#pragma once
// A headless game with its game manager, as the game starts one, for the
// scene-flow tests: the shipped assets, a data folder of the test's own and
// the tiny rooms of tests/fixtures/flow.
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include "character/CharacterBehaviour.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Scene.h"
#include "progression/GameManager.h"

namespace sq::test {

inline std::string FlowLevel(const std::string& name) { return SQUIDGE_FIXTURES "/flow/levels/" + name + ".tmj"; }

class FlowRig {
public:
    explicit FlowRig(const std::string& dataName, bool render = false, uint64_t seed = 1) {
        data = std::filesystem::temp_directory_path() / ("squidge-flow-" + std::to_string(::getpid()) + "-" + dataName);
        std::filesystem::remove_all(data);
        std::filesystem::create_directories(data);
        EngineOptions options;
        options.render = render;
        options.width = 320;
        options.height = 180;
        options.seed = seed;
        options.assetsDir = SQUIDGE_SOURCE_DIR "/assets";
        options.dataDir = data.string();
        engine = std::make_unique<Engine>(options);
        engine->Instantiate("GameManager", {});
        gm = GameManager::Instance(engine->GetScene());
    }
    ~FlowRig() {
        engine.reset();
        std::filesystem::remove_all(data);
    }

    bool Load(const std::string& level) { return engine->LoadSceneNow(level).ok(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine->Step(1.0f / 60);
    }
    // Steps until `done` holds, at most `limit` frames; the frames it took.
    template <class Done>
    int FramesUntil(Done&& done, int limit = 600) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return i;
            engine->Step(1.0f / 60);
        }
        return limit;
    }
    // Input script lines whose frames count from the next frame run.
    void Play(const std::string& lines) {
        std::istringstream in(lines);
        std::ostringstream shifted;
        const uint64_t now = engine->GetTime().frameCount;
        for (std::string line; std::getline(in, line);) {
            std::istringstream words(line);
            uint64_t frame = 0;
            words >> frame;
            std::string rest;
            std::getline(words, rest);
            shifted << now + frame << rest << "\n";
        }
        auto parsed = InputScript::Parse(shifted.str(), "flow test");
        ASSERT_TRUE(parsed.ok()) << parsed.error().Describe();
        script = std::make_unique<InputScript>(std::move(parsed.value()));
        engine->AttachInputScript(script.get());
    }
    // A key down for one frame, as a player taps it; `held` keys are held around it.
    void Tap(const std::string& key, const std::string& held = {}) {
        Play(held.empty() ? "0 down " + key + "\n1 up " + key
                          : "0 down " + held + "\n0 down " + key + "\n1 up " + key + "\n1 up " + held);
        Frames(2);
    }
    CharacterBehaviour* Player() { return CharacterBehaviour::Instance(engine->GetScene()); }
    Scene& GetScene() { return engine->GetScene(); }

    std::filesystem::path data;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<InputScript> script;
    GameManager* gm = nullptr;
};

}  // namespace sq::test
