#pragma once
// The shipped scene list, read straight from the source tree's
// assets/scenes.json, for the runs that play every level (the soak test and
// the level benchmarks). A missing or broken list gives no levels.
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace sq {

// Scene names of assets/scenes.json, in order.
inline std::vector<std::string> ShippedLevels() {
    std::vector<std::string> names;
    std::ifstream in(SQUIDGE_SOURCE_DIR "/assets/scenes.json");
    nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    if (doc.is_discarded() || !doc.contains("scenes")) return names;
    for (const auto& scene : doc["scenes"])
        if (scene.contains("name") && scene["name"].is_string()) names.push_back(scene["name"].get<std::string>());
    return names;
}

}  // namespace sq
