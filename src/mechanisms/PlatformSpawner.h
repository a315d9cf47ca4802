#pragma once
// A level-building tool: scatters copies of one platform prefab of random
// sizes as children of its object, and removes them again.
#include <string>
#include <vector>

#include "platform/Math.h"
#include "platform/Object.h"

namespace sq {

class PlatformSpawner : public Component {
public:
    // ---- designer fields ----
    std::vector<std::string> Platforms;  // prefab names
    int PlatformToSpawn = 0;             // index into Platforms
    int NumberToSpawn = 0;
    Vec2 SizeXRange{24, 96};  // units: smallest (x) and largest (y) width
    Vec2 SizeYRange{24, 96};  // units: smallest (x) and largest (y) height

    // ---- operations ----
    // NumberToSpawn copies, spread over NumberToSpawn times the largest size.
    void Spawn();
    void DeletePlatforms();
};

}  // namespace sq
