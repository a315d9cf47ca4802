#pragma once
// Stand-ins for the scene's persistent elements: they record what the level
// manager asked of them, so a test (or a fuzz target) can build a level
// scene of any shape in a few lines and check the level file it leaves.
#include <string>
#include <vector>

#include "platform/Scene.h"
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

namespace detail {
template <class Fake, class Ref>
void AddElements(Scene& scene, int count, const std::string& name, std::vector<Fake*>& made, std::vector<Ref>& list) {
    for (int i = 0; i < count; ++i) {
        Fake* element = scene.CreateObject(name + " " + std::to_string(i))->AddComponent<Fake>();
        made.push_back(element);
        list.emplace_back(element);
    }
}
}  // namespace detail

// Clears the scene and builds a level scene as the loader would make it:
// the manager and the elements, one object each, first frame not yet run.
inline LevelScene BuildLevelScene(Scene& scene, const std::string& sceneName, const SceneShape& shape) {
    scene.Clear();
    scene.FlushDestroyed();
    scene.BeginBuild(sceneName, -1);
    LevelScene built;
    built.manager = scene.CreateObject("Level Manager")->AddComponent<LevelManager>();
    detail::AddElements(scene, shape.essences, "Essence", built.essences, built.manager->TheCollectibles);
    detail::AddElements(scene, shape.checkpoints, "Checkpoint", built.checkpoints, built.manager->checkPoints);
    detail::AddElements(scene, shape.buttons, "Button", built.buttons, built.manager->TheButtons);
    detail::AddElements(scene, shape.breakables, "Breakable", built.breakables, built.manager->BreakablePlatforms);
    detail::AddElements(scene, shape.shrines, "Shrine", built.shrines, built.manager->SecretShrines);
    detail::AddElements(scene, shape.critters, "Critters", built.critters, built.manager->BreakableCritters);
    detail::AddElements(scene, shape.paintings, "Painting", built.paintings, built.manager->WallPaintings);
    scene.EndBuild();
    return built;
}

}  // namespace sq::fakes
