#include "core/ExtentionMethods.h"

#include "core/ICollision.h"
#include "mechanisms/Platform.h"
#include "platform/Collider.h"

namespace sq {

bool ExtentionMethods::IsOneWayPlatform(const Collider* collider) {
    if (!collider) return false;
    const Object& object = collider->GetObject();
    const ICollision* collision = object.GetComponent<ICollision>();
    if (!collision || collision->GetCollisionType() != COLLISIONTYPE::PLATFORM) return false;
    const Platform* platform = object.GetComponent<Platform>();
    return platform && platform->Type == PlatformType::ONE_WAY;
}

Platform* ExtentionMethods::GetPlatform(const Collider* collider) {
    return collider ? collider->GetObject().GetComponentInParent<Platform>() : nullptr;
}

ICollision* ExtentionMethods::GetICollision(const Collider* collider) {
    return collider ? collider->GetObject().GetComponentInParent<ICollision>() : nullptr;
}

}  // namespace sq
