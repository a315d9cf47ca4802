#pragma once
// The shipped scene list, read straight from the source tree's
// assets/scenes.json, for the runs that play every level (the soak test and
// the level benchmarks). A missing or broken list gives no levels.
//
// The flow's scenes without a player (the start, the menus, the credits)
// are in the list too; ShippedLevels leaves them out, as there is nothing
// in them to play.
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace sq {

struct ShippedScene {
    std::string name;
    std::string path;  // under assets/
};

// Every scene of assets/scenes.json, in order.
inline std::vector<ShippedScene> ShippedScenes() {
    std::vector<ShippedScene> scenes;
    std::ifstream in(SQUIDGE_SOURCE_DIR "/assets/scenes.json");
    nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    if (doc.is_discarded() || !doc.contains("scenes")) return scenes;
    for (const auto& scene : doc["scenes"])
        if (scene.contains("name") && scene["name"].is_string() && scene.contains("path") && scene["path"].is_string())
            scenes.push_back({scene["name"].get<std::string>(), scene["path"].get<std::string>()});
    return scenes;
}

// True when the level file places the player (an object of class Player).
inline bool PlacesThePlayer(const std::string& assetsPath) {
    std::ifstream in(SQUIDGE_SOURCE_DIR "/assets/" + assetsPath);
    nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    if (doc.is_discarded() || !doc.contains("layers") || !doc["layers"].is_array()) return false;
    for (const auto& layer : doc["layers"]) {
        if (!layer.is_object() || !layer.contains("objects") || !layer["objects"].is_array()) continue;
        for (const auto& object : layer["objects"])
            for (const char* key : {"type", "class"})
                if (object.is_object() && object.contains(key) && object[key] == "Player") return true;
    }
    return false;
}

// Names of the shipped scenes that hold a player, in order.
inline std::vector<std::string> ShippedLevels() {
    std::vector<std::string> names;
    for (const ShippedScene& scene : ShippedScenes())
        if (PlacesThePlayer(scene.path)) names.push_back(scene.name);
    return names;
}

}  // namespace sq
