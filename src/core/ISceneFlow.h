#pragma once
// What the game manager offers the layers below it: the player's death
// reloads the level through the game manager's fades, and soft terrain
// takes its shape back when a respawn resets the situation. A component
// asks its scene (Single<ISceneFlow>()); a scene without a game manager
// has none, and the player then reloads the level at once.
#include "platform/Event.h"

namespace sq {

class ISceneFlow {
public:
    virtual ~ISceneFlow() = default;
    // The active scene again, covered by the fades.
    virtual void ReloadScene() = 0;
    // Raised when a respawn resets the situation rather than the level.
    virtual Event<>& ResetSituationEvent() = 0;
};

}  // namespace sq
