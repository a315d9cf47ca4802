#pragma once
// The level-scene tests' fixture: each test gets its own data folder; Run()
// is a fresh start of the game on it, Build() a level scene made by code.
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/Engine.h"
#include "platform/Storage.h"
#include "progression/LevelElementFakes.h"

namespace sq::fakes {

class LevelSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("squidge-records-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        Run();
    }
    void TearDown() override {
        engine_.reset();
        std::filesystem::remove_all(dir_);
    }

    void Run() {
        engine_.reset();
        EngineOptions options;
        options.render = false;
        options.dataDir = dir_.string();
        engine_ = std::make_unique<Engine>(options);
    }

    LevelScene Build(const std::string& sceneName, const SceneShape& shape) {
        return BuildLevelScene(engine_->GetScene(), sceneName, shape);
    }

    // Builds the scene and runs its first frame (the level start).
    LevelScene Start(const std::string& sceneName, const SceneShape& shape) {
        LevelScene built = Build(sceneName, shape);
        engine_->Step(1.0f / 60.0f);
        return built;
    }

    std::string FilePath() const { return (dir_ / "Data").string(); }
    std::string FileText() const {
        Result<std::string> text = ReadWholeFile(FilePath());
        return text.ok() ? text.value() : "<" + text.error().Describe() + ">";
    }

    std::filesystem::path dir_;
    std::unique_ptr<Engine> engine_;

};

}  // namespace sq::fakes
