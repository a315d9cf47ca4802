#pragma once
// Scene names from the build's ordered scene list.
#include <string>

namespace sq {

class Engine;

class SceneUtilityEx {
public:
    // The bare name of the scene at build position i; empty outside the list.
    static std::string GetSceneNameByBuildIndex(const Engine& engine, int i);
    // The scene after the active one, except that the list's last scene is
    // never a next scene. Empty at the end of the list and for a scene that
    // is not in the list.
    static std::string GetNextSceneName(Engine& engine);
};

}  // namespace sq
