#pragma once
// Which world's palette a piece of dressing wears: its own choice (1..5),
// or for 0 the world of the scene it stands in ("World-3-2" is world 3;
// scenes outside the worlds wear the first's).
#include "core/LevelNumbers.h"
#include "platform/Scene.h"

namespace sq {

inline int WorldOfScene(int chosen, const Scene& scene) {
    if (chosen > 0) return chosen;
    const auto level = LevelNumbers::ParseSceneName(scene.Name());
    return level ? level->world : 1;
}

}  // namespace sq
