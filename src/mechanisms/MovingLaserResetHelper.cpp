#include "mechanisms/MovingLaserResetHelper.h"

#include "core/IChaseMusic.h"
#include "core/IPlayerCamera.h"
#include "mechanisms/MovingBehaviour.h"
#include "platform/Registry.h"
#include "platform/Scene.h"

namespace sq {

void MovingLaserResetHelper::OnFirstFrame() {
    _originalPosition = GetTransform().Position();
    _mover = GetComponent<MovingBehaviour>();
    _music = GetScene().FindFirst<IChaseMusic>(true);
}

void MovingLaserResetHelper::Reset() {
    // The mover's own reset sends it back to wait for its trigger; stopping
    // it here first means no pass of the old chase runs after the move.
    if (MovingBehaviour* mover = _mover.get()) mover->StopMovement();
    GetTransform().SetPosition(_originalPosition);
    if (_music) _music->GoToStandard();
    if (Object* influence = Influence.get())
        if (IPlayerCamera* camera = GetScene().Single<IPlayerCamera>()) camera->SnapToTrigger(*influence);
}

static const auto kMovingLaserResetHelperRegistration = ComponentType<MovingLaserResetHelper>("MovingLaserResetHelper")
                                                            .Field("Influence", &MovingLaserResetHelper::Influence);

}  // namespace sq
