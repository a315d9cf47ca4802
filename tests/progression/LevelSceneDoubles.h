#pragma once
// Stand-ins for the scene's persistent elements: they record what the level
// manager asked of them, so a test can build a level scene of any shape in
// a few lines and check the level file it leaves.
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/Engine.h"
#include "platform/Scene.h"
#include "platform/Storage.h"
#include "progression/LevelManager.h"

namespace sq::fakes {

struct FakeEssence : Component, ILevelCollectible {
    int shownCollected = 0;
    void SetCollectStatus() override { ++shownCollected; }
};
struct FakeCheckpoint : Component, ILevelCheckpoint {};
struct FakeButton : Component, ILevelButton {
    int setUps = 0;
    int opened = 0;
    bool withFlight = true;
    void RunFirstFrameSetUp() override { ++setUps; }
    void OpenDoor(bool flight) override {
        ++opened;
        withFlight = flight;
    }
};
struct FakeBreakable : Component, ILevelBreakable {
    int broken = 0;
    void Break() override { ++broken; }
};
template <class Interface>
struct FakeFindable : Component, Interface {
    int found = 0;
    bool told = true;
    void Find(bool tell) override {
        ++found;
        told = tell;
    }
};
using FakeShrine = FakeFindable<ILevelSecret>;
using FakePainting = FakeFindable<ILevelPainting>;
struct FakeCritters : Component, ILevelCritters {
    int broken = 0;
    bool saved = true;
    void BreakCritter(bool save) override {
        ++broken;
        saved = save;
    }
};

// How many elements of each kind a scene holds.
struct SceneShape {
    int essences = 0, checkpoints = 0, buttons = 0, breakables = 0, shrines = 0, critters = 0, paintings = 0;
};

// A level scene built by code: the manager and the elements, one object each.
struct LevelScene {
    LevelManager* manager = nullptr;
    std::vector<FakeEssence*> essences;
    std::vector<FakeCheckpoint*> checkpoints;
    std::vector<FakeButton*> buttons;
    std::vector<FakeBreakable*> breakables;
    std::vector<FakeShrine*> shrines;
    std::vector<FakeCritters*> critters;
    std::vector<FakePainting*> paintings;
};

// Each test gets its own data folder; Run() is a fresh start of the game on
// it, Build() a level scene as the loader would make it (first frame not yet run).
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
        Scene& scene = engine_->GetScene();
        scene.Clear();
        scene.FlushDestroyed();
        scene.BeginBuild(sceneName, -1);
        LevelScene built;
        built.manager = scene.CreateObject("Level Manager")->AddComponent<LevelManager>();
        Add(shape.essences, "Essence", built.essences, built.manager->TheCollectibles);
        Add(shape.checkpoints, "Checkpoint", built.checkpoints, built.manager->checkPoints);
        Add(shape.buttons, "Button", built.buttons, built.manager->TheButtons);
        Add(shape.breakables, "Breakable", built.breakables, built.manager->BreakablePlatforms);
        Add(shape.shrines, "Shrine", built.shrines, built.manager->SecretShrines);
        Add(shape.critters, "Critters", built.critters, built.manager->BreakableCritters);
        Add(shape.paintings, "Painting", built.paintings, built.manager->WallPaintings);
        scene.EndBuild();
        return built;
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

private:
    template <class Fake, class Ref>
    void Add(int count, const std::string& name, std::vector<Fake*>& made, std::vector<Ref>& list) {
        for (int i = 0; i < count; ++i) {
            Fake* element = engine_->GetScene().CreateObject(name + " " + std::to_string(i))->AddComponent<Fake>();
            made.push_back(element);
            list.emplace_back(element);
        }
    }
};

}  // namespace sq::fakes
