/*
 * Classifies a collider through the ICollision found from its object; a null collider yields false
 * or null.
 */
#include "core/ExtentionMethods.h"

#include "core/ICollision.h"
#include "platform/Collider.h"

namespace sq {

bool ExtentionMethods::IsOneWayPlatform(const Collider* collider) {
    if (!collider) return false;
    const Object& object = collider->GetObject();
    const ICollision* collision = object.GetComponent<ICollision>();
    // The null test must come first, and the platform kind is asked for only after the target
    // answers PLATFORM.
    return collision && collision->GetCollisionType() == COLLISIONTYPE::PLATFORM &&
           collision->GetPlatformType() == PlatformType::ONE_WAY;
}

ICollision* ExtentionMethods::GetICollision(const Collider* collider) {
    return collider ? collider->GetObject().GetComponentInParent<ICollision>() : nullptr;
}

}  // namespace sq
