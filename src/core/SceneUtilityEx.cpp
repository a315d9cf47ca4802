#include "core/SceneUtilityEx.h"

#include "core/UtilityFunctions.h"
#include "platform/Engine.h"
#include "platform/Scene.h"

namespace sq {

std::string SceneUtilityEx::GetSceneNameByBuildIndex(const Engine& engine, int i) {
    const auto& names = engine.SceneNames();
    if (i < 0 || i >= static_cast<int>(names.size())) return {};
    return UtilityFunctions::GetSceneNameFromScenePath(names[static_cast<size_t>(i)]);
}

std::string SceneUtilityEx::GetNextSceneName(Engine& engine) {
    // A scene loaded by path has no place in the list, and "the scene after
    // it" would otherwise silently be the first scene of the game.
    const int i = engine.SceneIndex(engine.GetScene().Name());
    if (i < 0) return {};
    const int count = static_cast<int>(engine.SceneNames().size());
    if (i + 1 < count - 1) return GetSceneNameByBuildIndex(engine, i + 1);
    return {};
}

}  // namespace sq
