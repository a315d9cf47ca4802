#pragma once
// What a contact target is. Sits on a collider's object or one of its
// ancestors (ExtentionMethods::GetICollision finds it).
#include "core/Enums.h"

namespace sq {

class ICollision {
public:
    virtual ~ICollision() = default;
    virtual COLLISIONTYPE GetCollisionType() const = 0;
    // How the blob reacts to it when it is a platform; UNKNOWN otherwise.
    virtual PlatformType GetPlatformType() const { return PlatformType::UNKNOWN; }
};

}  // namespace sq
