/*
 * Keeps the pause flag and passes each write on to the subscribers; a mechanism that subscribes
 * later reads the flag instead.
 */
#include "mechanisms/MovementPause.h"

#include "platform/Registry.h"
#include "platform/Scene.h"

namespace sq {

void MovementPause::SetPauseMovement(bool paused) {
    // Stored before the event is raised, so a listener that asks IsPauseMovement gets the new
    // value.
    _isPauseMovement = paused;
    PauseAction.Raise(paused);
}

MovementPause* MovementPause::In(Scene& scene) { return scene.First<MovementPause>(true); }

static const auto kMovementPauseRegistration = ComponentType<MovementPause>("MovementPause");

}  // namespace sq
