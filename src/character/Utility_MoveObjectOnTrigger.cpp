/*
 * Moves the target once, then destroys the object this component sits on.
 */
#include "character/Utility_MoveObjectOnTrigger.h"

#include "platform/Collider.h"
#include "platform/Registry.h"
#include "platform/Scene.h"

namespace sq {

void Utility_MoveObjectOnTrigger::OnTriggerEnter(Collider& other) {
    // The IsDestroyed test stops a second collider from repeating the move once the object has
    // been destroyed.
    if (IsDestroyed() || !other.GetObject().CompareTag(CollisionTag)) return;
    Object* target = ObjectToMove.get();
    const Object* place = NewPosition.get();
    if (target && place) target->GetTransform().SetPosition(place->GetTransform().Position());
    // Runs even if the target or the place is gone, so the trigger is used up either way.
    GetScene().Destroy(&GetObject());
}

static const auto kUtility_MoveObjectOnTriggerRegistration =
    ComponentType<Utility_MoveObjectOnTrigger>("Utility_MoveObjectOnTrigger")
        .Field("CollisionTag", &Utility_MoveObjectOnTrigger::CollisionTag)
        .Field("ObjectToMove", &Utility_MoveObjectOnTrigger::ObjectToMove)
        .Field("NewPosition", &Utility_MoveObjectOnTrigger::NewPosition);

}  // namespace sq
