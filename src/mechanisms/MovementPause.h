#pragma once
// The switch that holds every moving mechanism still (a pause panel, an
// offer that covers the level). One per scene; whoever pauses the game's
// movement writes IsPauseMovement here, and moving pieces read it or listen.
#include "platform/Event.h"
#include "platform/Object.h"

namespace sq {

class Scene;

class MovementPause : public Component {
public:
    bool IsPauseMovement() const { return _isPauseMovement; }
    // Every write is announced, even one that changes nothing.
    void SetPauseMovement(bool paused);
    Event<bool> PauseAction;

    // The scene's switch; null when it has none (nothing is ever paused).
    static MovementPause* In(Scene& scene);

private:
    bool _isPauseMovement = false;
};

}  // namespace sq
